// The command strip of a floor object: eight command cards on the strip of the total command view, captioned
// for a producer's produce commands or a machine's commands. The game fills the cards and carries out the
// commands; the panel shows the mode's captions, opens, and closes back to the aquarium.
#include "ui/g_command.h"

#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

using g_command::kCards;
constexpr int kProduceLabel = 2210; // + i: string 51 (Produce) on card i's use button
constexpr int kMachineLabel = 2310; // + i: string 66 (Use), on the same spot
constexpr int kProduceTab = 6000;
constexpr int kMachineTab = 6001;

constexpr care::TextStyle kCardName{
    .size = 18, .weight = FONT_EXTRABOLD, .color = care::kDark, .box_w = 166, .box_h = 70, .refresh = false};
constexpr care::TextStyle kTabCaption{.size = 22, .weight = FONT_EXTRABOLD};

// Card i: the info face with its use button and its two mode labels, then the main face drawn over it.
void g_command_card(reef::Element* cell, int i) {
    reef::UIHost& host = Host();
    reef::Element* info = cell->AppendUI(host.MakeDoClick(g_command::kFirstInfo + i, 0, 0));
    care::Image(info, 0, 0, "total_ui", 7);
    reef::Element* info_area = info->AppendUI(host.MakeUserRender(4200 + i, 0, 0));
    reef::Element* use = care::UseButton(info_area, 2200 + i);
    care::StringText(use, 51, 0, 0, care::kUseLabel, kProduceLabel + i);
    care::StringText(use, 66, 0, 0, care::kUseLabel, kMachineLabel + i);

    reef::Element* main = cell->AppendUI(host.MakeDoClick(g_command::kFirstCard + i, 0, 0));
    care::Image(main, 0, 0, "total_ui", 6);
    care::Image(main, 0, care::kUseButtonY, "popup_info", 205);
    reef::Element* main_area = main->AppendUI(host.MakeUserRender(g_command::kFirstCardArea + i, 0, 0));
    care::Text(main_area, "COMMANDS", 0, -20, kCardName, g_command::kFirstCardName + i);
}

void g_command_show(int id, bool on) {
    Host().SearchUI(TAG_COMMAND, id)->SetVisible(on);
}

} // namespace

void g_command_setup(int mode, bool on) {
    int tab = 0, labels = 0;
    if (mode == VIEW_PRODUCE_COMMAND_INFO) {
        tab = kProduceTab;
        labels = kProduceLabel;
    } else if (mode == VIEW_MACHINE_COMMAND_INFO) {
        tab = kMachineTab;
        labels = kMachineLabel;
    } else {
        return;
    }
    for (int i = 0; i < kCards; ++i) g_command_show(labels + i, on);
    g_command_show(tab, on);
}

void g_command_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);

    reef::Element* content = care::CardStrip(root, kCards, g_command_card);
    reef::Element* frame = care::Image(content, 0, 0, "total_ui", 3);
    care::Image(frame, 0, 0, "popup_info", 133);
    reef::Element* tab = care::Image(frame, -373, 289, "total_ui", 4);
    care::StringText(tab, 51, 25, -6, kTabCaption, kProduceTab);
    care::StringText(tab, 40, 25, -6, kTabCaption, kMachineTab);

    content->AppendUI(host.MakeUserRender(1000, 0, 0));
}

void g_command_push(Value state) {
    g_command_setup(VIEW_PRODUCE_COMMAND_INFO, false);
    g_command_setup(VIEW_MACHINE_COMMAND_INFO, false);
    if (state) g_command_setup(*state, true);
    care::Reopen(TAG_COMMAND);
}

void g_command_pop() {}

void g_command_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) {
        care::Start(TAG_COMMAND, 5001);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        host.ChangeUIState(GS_VIEW_BASE, true);
        host.PopPanel(TAG_COMMAND);
    }
}
