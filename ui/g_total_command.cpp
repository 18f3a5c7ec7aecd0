// The feeding command view: twenty command cards on a strip that slides up from the bottom edge, with three
// tabs above it for sea animal food, sea animal medicine, and coin fish food and medicine. The game fills the
// cards and acts on the card and tab touches; the panel only opens, closes and returns to the aquarium.
#include "ui/g_total_command.h"
#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

using g_total_command::kCards;
constexpr int kTabs = 3;
constexpr int kTabTitles[kTabs] = {1083, 1084, 1085};

constexpr care::TextStyle kCardName{
    .size = 18, .weight = FONT_BOLD, .color = care::kDark, .box_w = 166, .box_h = 70, .refresh = false};
// A tab's title is fitted to its 186-point tab, smaller or on two lines, within the tab's picture around it
// (the unselected look's picture stands 6 points above its title).
constexpr care::TextStyle kTabOff{.size = 19,
                                  .color = care::kGrey,
                                  .back = care::kShade,
                                  .stroke = 2,
                                  .align = ALIGN_HORIZONTAL_CENTER,
                                  .box_w = 170,
                                  .box_h = 28};
constexpr care::TextStyle kTabOn{.size = 20,
                                 .weight = FONT_EXTRABOLD,
                                 .color = care::kWhite,
                                 .back = care::kBlack,
                                 .stroke = 2,
                                 .align = ALIGN_HORIZONTAL_CENTER,
                                 .box_w = 170,
                                 .box_h = 40};

// Card i: the info face, then the main face drawn over it on the same spot. Both carry a use button
// kFirstUse + i labelled 2210 + i, so either face's use raises the same id.
void g_total_command_card(reef::Element* cell, int i) {
    reef::UIHost& host = Host();
    reef::Element* info = cell->AppendUI(host.MakeDoClick(g_total_command::kFirstInfo + i, 0, 0));
    care::Image(info, 0, 0, "total_ui", 7);
    reef::Element* info_area = info->AppendUI(host.MakeUserRender(4200 + i, 0, 0));
    care::StringText(care::UseButton(info_area, g_total_command::kFirstUse + i), 66, 0, 0, care::kUseLabel,
                     2210 + i);

    reef::Element* main = cell->AppendUI(host.MakeDoClick(g_total_command::kFirstCard + i, 0, 0));
    care::Image(main, 0, 0, "total_ui", 6);
    care::Image(main, -70, 85, "popup_info", 27);
    reef::Element* main_area = main->AppendUI(host.MakeUserRender(4000 + i, 0, 0));
    care::StringText(care::UseButton(main_area, g_total_command::kFirstUse + i), 66, 0, 0, care::kUseLabel,
                     2210 + i);
    care::Text(main_area, "COMMANDS", 0, -20, kCardName, g_total_command::kFirstCardName + i);
}

// One look of a tab: a button that only the check holds, with the tab's title.
reef::Element* g_total_command_tab_look(int look_id, int frame, float image_y, int title, float title_y,
                                        const care::TextStyle& style) {
    reef::UIHost& host = Host();
    reef::Element* look = host.MakeDoClick(look_id, 0, 0);
    look->SetCustomEvent(IE_SET_BUMPPING, 0);
    care::Image(look, 0, image_y, "total_ui", frame);
    care::StringText(look, title, 0, title_y, style);
    return look;
}

} // namespace

void g_total_command_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);

    reef::Element* content = care::CardStrip(root, kCards, g_total_command_card);
    care::Image(content, 0, 0, "total_ui", 3);
    care::Image(content, 0, 0, "popup_info", 133);

    reef::Element* tabs = content->AppendUI(host.MakeTag(-373, 289));
    reef::Element* control = tabs->AppendUI(host.MakeTabControl(kTabs));
    control->SetEventID(g_total_command::kTabs);
    for (int i = 0; i < kTabs; ++i) {
        reef::Element* unselected = g_total_command_tab_look(1, 5, 4, kTabTitles[i], -2, kTabOff);
        reef::Element* selected = g_total_command_tab_look(2, 4, 0, kTabTitles[i], -3, kTabOn);
        control->AppendUI(host.MakeDoCheck(6100 + i, 190 * i, 0, unselected, selected));
    }

    content->AppendUI(host.MakeUserRender(1000, 0, 0));
}

void g_total_command_push(Value) {
    // The kind of goods pushed (food from both callers) is the game's; the panel always opens on the first
    // tab.
    care::Reopen(TAG_TOTAL_COMMAND);
    Host().SearchUI(TAG_TOTAL_COMMAND, g_total_command::kTabs)->SetCustomEvent(IE_TABCTRL_INIT_LOCATE, 0);
}

void g_total_command_pop() {}

void g_total_command_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) {
        care::Start(TAG_TOTAL_COMMAND, 5001);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        Host().ChangeUIState(GS_VIEW_BASE, true);
    }
}
