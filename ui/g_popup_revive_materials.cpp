// The revival by materials: a background picture that carries the wording, and two buttons. The right one
// closes the popup; the left one is the game's. The host opens it under a tag of its own.
#include "ui/g_popup_revive_materials.h"
#include "ui/care_common.h"
#include "ui/panels.h"

void g_popup_revive_materials_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 0));

    // The background is built before the animated chain so that the buttons lie over it, visible and
    // touchable; it stays at full size while the buttons grow and shrink.
    reef::Element* background = holder->AppendUI(host.MakeBackFrame(0, 0));
    care::Image(background, 0, 0, "popup_info", 129);

    reef::Element* content = care::ScalePair(holder, 0.3f, 0.3f);
    for (int n = 0; n < 2; ++n) {
        reef::Element* button =
            content->AppendUI(host.MakeDoClick(g_popup_revive_materials::kConfirm + n, -120 + 240 * n, -130));
        care::Image(button, 0, 0, "popup_info", 117);
    }
}

void g_popup_revive_materials_push(Value) {
    care::Reopen(Host().GetMyTagID());
}

void g_popup_revive_materials_pop() {}

void g_popup_revive_materials_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == g_popup_revive_materials::kCancel) {
        care::Start(host.GetMyTagID(), 5001);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.PopPanel(host.GetMyTagID());
    }
}
