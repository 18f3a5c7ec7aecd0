// The collection: a scrolling list of 40 entries, each a collection slot the game draws into and a reward
// slot with a Reward button and a collected stamp, and the close button 100.
#include "ui/g_collection.h"
#include "ui/panels.h"
#include "ui/social_common.h"

namespace {

using g_collection::kEntries;
constexpr float kEntryHeight = 160;
constexpr float kRewardX = 364;
constexpr float kSlotX = -80;

// Entry k. The Reward button and the stamp hang under the entry's user-render area, so they follow its
// visibility; they lie over the reward slot.
void g_collection_entry(reef::Element* cell, int k) {
    reef::UIHost& host = Host();
    cell->AppendUI(host.MakeImage(kRewardX, 0, "total_ui", 11, true));
    reef::Element* slot = cell->AppendUI(host.MakeImage(kSlotX, 0, "total_ui", 10, true));
    slot->AppendUI(host.MakeImage(-316, 51, "popup_info", 206, true)); // at the slot's top left corner

    reef::Element* area = cell->AppendUI(host.MakeUserRender(g_collection::kFirstSet + k, kSlotX, 0));
    social_button(area, g_collection::kFirstReward + k, kRewardX - kSlotX, -40, 211, 68, 24);
    reef::Element* stamp = area->AppendUI(host.MakeAnimation(kRewardX - kSlotX, 8, "popup_info", 210));
    stamp->SetEventID(g_collection::kFirstStamp + k);
    stamp->SetVisible(false);
}

} // namespace

void g_collection_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));

    tag->AppendUI(host.MakeImage(0, 11, "popup_info", 139, true));

    reef::Element* list = tag->AppendUI(host.MakeTag(0, 10));
    reef::Element* slide = list->AppendUI(host.MakeDoSlideEx(0, kEntryHeight, SLIDE_VERTICAL, false));
    slide->SetEventID(1000);
    for (int k = 0; k < kEntries; ++k)
        g_collection_entry(slide->AppendUI(host.MakeDoSlideChild(960, kEntryHeight)), k);
    slide->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 890, 480);
    slide->SetCustomEvent(IE_SLIDE_UPDATE_SETTING, -1);

    tag->AppendUI(host.MakeImage(0, 0, "popup_info", 103, true));
    tag->AppendUI(host.MakeImage(0, 0, "popup_info", 140, true));

    SocialFrame frame = social_frame();
    tag->AppendUI(host.MakeImage(-frame.half_w + 150, frame.half_h - 34, "popup_info", 209, true));
    reef::Element* close = tag->AppendUI(host.MakeDoClick(100, frame.half_w - 48, frame.half_h - 34));
    close->AppendUI(host.MakeImage(0, 0, "popup_info", 63, true));
    tag->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_collection_push(Value) {
    reef::UIHost& host = Host();
    host.MoveToTopPanel(TAG_BASEMENU_UNDER);
    host.SearchUI(TAG_COLLECTION, -1)->SetCustomEvent(IE_END_RENDER, 1);
}

void g_collection_pop() {}

void g_collection_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 100) {
        Host().SearchUI(TAG_COLLECTION, -1)->SetCustomEvent(IE_END_RENDER, 0);
        Host().ChangeUIState(GS_VIEW_BASE, true);
    }
}
