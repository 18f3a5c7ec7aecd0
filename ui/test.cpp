// A debug panel near the top-left corner: the word "TEST" with a shadow, touchable, which brings up the sea
// animal detail panel as it was left.
#include "ui/panels.h"

#include "ui/hud_common.h"

void test_start() {
    reef::UIHost& host = Host();
    reef::Element* tag = host.GetLastPanel()->AppendUI(
        host.MakeTag(-host.GetScreenWidth() / 2 + 70, host.GetScreenHeight() / 2 - 40));
    hud_text(tag, "TEST", 2, -2, 30, {30, 30, 30, 255}, FONT_BOLD, ALIGN_HORIZONTAL_CENTER);
    reef::Element* light =
        hud_text(tag, "TEST", 0, 0, 30, {255, 255, 255, 255}, FONT_BOLD, ALIGN_HORIZONTAL_CENTER);
    reef::Element* button = light->AppendUI(host.MakeDoClick(9000, 0, 0));
    button->AppendUI(host.MakeEventBox(0, 0, 100, 50));
}

void test_push(Value) {}

void test_pop() {}

void test_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) Host().PushPanel(TAG_DETAIL_SEANIMAL);
}
