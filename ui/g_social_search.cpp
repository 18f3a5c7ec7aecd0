// The neighbour search: a search field with Search, Random search and three pages of six result slots.
// Shown and removed at once, without animation; the game searches and fills the results.
#include "ui/g_social_search.h"
#include "ui/panels.h"
#include "ui/social_common.h"

namespace {

constexpr int kAddStateIcons[] = {240, 239};

// The search field at the top, holding no text of its own, and the Search button right of it.
void g_social_search_field(reef::Element* parent) {
    reef::UIHost& host = Host();
    float y = social_frame().half_h - 102;
    reef::Element* field = parent->AppendUI(host.MakeDoClick(2000, -70, y));
    field->SetCustomEvent(IE_SET_BUMPPING, 0);
    field->AppendUI(host.MakeImage(0, 0, "popup_info", 238, true));
    social_button(parent, g_social_search::kSearch, 260, y, 236, 73, 25);
}

} // namespace

void g_social_search_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));

    tag->AppendUI(host.MakeImage(0, -12, "popup_info", 235, true));

    reef::Element* slide = tag->AppendUI(host.MakeDoSlideEx(0, -12, SLIDE_HORIZON, true));
    slide->SetEventID(1000);
    social_slot_pages(
        slide, 3,
        {.per_page = 6, .top = 105, .row_step = 105, .icon_frames = kAddStateIcons, .energy = false});
    slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 904, 404);
    slide->SetCustomEvent(IE_SLIDE_UPDATE_SETTING);

    tag->AppendUI(host.MakeImage(0, 0, "popup_info", 103, true));
    tag->AppendUI(host.MakeImage(0, 0, "popup_info", 233, true));
    g_social_search_field(tag);
    social_friend_count(tag);
    social_button(tag, g_social_search::kAdd, 0, social_bottom_row_y(), 237, 1045, 25);
    social_back_button(tag);
    social_title(tag, 1058);
    tag->AppendUI(host.MakeUserRender(3000, 0, 0));
}

// Runs only on a push with init; the neighbour list's Find pushes without, leaving the status bar where it
// is.
void g_social_search_push(Value) {
    Host().MoveToTopPanel(TAG_BASEMENU_UNDER);
}

void g_social_search_pop() {}

void g_social_search_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) Host().PopPanel(TAG_SOCIAL_SEARCH);
}
