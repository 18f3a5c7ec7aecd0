// The neighbour list: three pages of eight neighbour slots, Find, Delete, Info and Visit, and Back.
// The game fills the slots and acts on everything but Back and Find.
#include "ui/g_social.h"
#include "ui/panels.h"
#include "ui/social_common.h"

namespace {

constexpr int kStateIcons[] = {222, 223, 224, 225};

// Find, Delete, Info and Visit (g_social::kFind + k) along the bottom, 135 apart, right of the friend number.
void g_social_bottom_buttons(reef::Element* parent) {
    struct Button {
        int frame;
        int label;
    };
    static constexpr Button kButtons[] = {{230, 70}, {231, 71}, {232, 19}, {230, 72}};
    float x0 = -social_frame().half_w + 420;
    float y = social_bottom_row_y();
    for (int k = 0; k < 4; ++k)
        social_button(parent, g_social::kFind + k, x0 + 135 * k, y, kButtons[k].frame, kButtons[k].label, 25);
}

} // namespace

void g_social_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* open = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.3, 0));
    open->SetEventID(5000);
    reef::Element* body = open->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.3, 0));
    body->SetEventID(5001);

    body->AppendUI(host.MakeImage(0, 27, "popup_info", 229, true));

    reef::Element* slide = body->AppendUI(host.MakeDoSlideEx(0, 27, SLIDE_HORIZON, true));
    slide->SetEventID(1000);
    social_slot_pages(
        slide, 3, {.per_page = 8, .top = 150, .row_step = 100, .icon_frames = kStateIcons, .energy = true});
    slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 904, 404);
    slide->SetCustomEvent(IE_SLIDE_UPDATE_SETTING, -1);

    body->AppendUI(host.MakeImage(0, 0, "popup_info", 103, true));
    body->AppendUI(host.MakeImage(0, 0, "popup_info", 227, true));
    social_friend_count(body);
    g_social_bottom_buttons(body);
    social_back_button(body);
    social_title(body, 1057);
    body->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_social_push(Value) {
    reef::UIHost& host = Host();
    host.StartActionPair(host.GetMyTagID(), 5000, 5001);
    host.MoveToTopPanel(TAG_BASEMENU_UNDER);
    host.SearchUI(TAG_SOCIAL, -1)->SetCustomEvent(IE_END_RENDER, 1);
}

void g_social_pop() {}

void g_social_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP) {
        switch (evt.GetEventID()) {
        case 9000:
            host.SearchUI(TAG_SOCIAL, -1)->SetCustomEvent(IE_END_RENDER, 0);
            host.ChangeUIState(GS_VIEW_BASE, true);
            break;
        case g_social::kFind:
            // Without init: the search shows as it was left, its page and the game's results kept.
            host.PushPanel(TAG_SOCIAL_SEARCH);
            break;
        }
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.PopPanel(host.GetMyTagID());
    }
}
