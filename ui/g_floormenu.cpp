// The floor menu, the only panel of the floor-menu view: cancel, the floor option and the bag, in a row from
// the top-right corner leftwards. The option and the bag are the game's; the check keeps its own look.
#include "ui/panels.h"

#include "ui/hud_common.h"

namespace {

constexpr float kStep = 100;

reef::Element* g_floormenu_look(int id, int frame) {
    reef::UIHost& host = Host();
    reef::Element* look = host.MakeDoClick(id, 0, 0);
    look->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    return look;
}

} // namespace

void g_floormenu_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag =
        root->AppendUI(host.MakeTag(host.GetScreenWidth() / 2 - 50, host.GetScreenHeight() / 2 - 50));

    tag->AppendUI(host.MakeDoClick(1000, 0, 0))->AppendUI(host.MakeImage(0, 0, "popup_info", 251, true));
    tag->AppendUI(host.MakeDoCheck(2000, -kStep, 0, g_floormenu_look(1, 252), g_floormenu_look(2, 250)));
    // The same icon and label as the main menu bar's bag button.
    hud_icon_button(tag, 4000, -2 * kStep, 0, 48, 166, 24);
}

void g_floormenu_push(Value) {}

void g_floormenu_pop() {}

// Cancel returns to the view before the floor menu and sets it up afresh.
void g_floormenu_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 1000) Host().ChangePreUIState(true);
}
