// The overlay of the food placement view: a back button and the food in hand in the top-right corner. The
// panel is not modal, so every touch outside these two reaches the aquarium.
#include "ui/g_put_feed.h"
#include "ui/care_common.h"
#include "ui/panels.h"

void g_put_feed_start() {
    reef::UIHost& host = Host();
    const float w = host.GetScreenWidth() * 0.5f;
    const float h = host.GetScreenHeight() * 0.5f;
    reef::Element* root = host.GetLastPanel();
    reef::Element* corner = root->AppendUI(host.MakeTag(0, 0));

    reef::Element* back = corner->AppendUI(host.MakeDoClick(9000, w - 40, h - 40));
    care::Image(back, 0, 0, "popup_info", 63);
    // The return area, 60 points square, lies over the picture of the food in hand.
    reef::Element* list = corner->AppendUI(host.MakeDoClick(1000, w - 112, h - 40));
    list->AppendUI(host.MakeEventBox(0, 0, 60, 60));
    reef::Element* food = corner->AppendUI(host.MakeTag(w - 100, h - 40));
    food->AppendUI(host.MakeUserRender(g_put_feed::kFood, 0, 0));
}

void g_put_feed_push(Value) {}

void g_put_feed_pop() {}

void g_put_feed_event(const UIEvent& evt) {
    if (evt.GetEventType() != UE_TOUCH_UP) return;
    if (evt.GetEventID() == 9000) {
        Host().ChangePreUIState(false);
    } else if (evt.GetEventID() == 1000) {
        Host().ChangeUIState(GS_VIEW_TOTAL_COMMAND, true, ENTITY_FOOD);
    }
}
