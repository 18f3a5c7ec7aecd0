// One command card, enlarged, over the command strip: the card, its use button and two short texts. The game
// fills it and acts on its touches; the panel only leads back to the strip.
#include "ui/g_command_info.h"
#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

constexpr care::TextStyle kNote{
    .size = 20, .weight = FONT_BOLD, .color = care::kDark, .back = care::kLight, .stroke = 2};

} // namespace

void g_command_info_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 0));

    // The card keeps its id, which its first short text repeats: a search for it finds the card.
    reef::Element* card = holder->AppendUI(host.MakeDoClick(g_command_info::kCard, 0, 0));
    card->SetCustomEvent(IE_SET_BUMPPING, 0);
    care::Image(card, 0, 0, "total_ui", 7);
    reef::Element* use = card->AppendUI(host.MakeDoClick(g_command_info::kUse, 0, care::kUseButtonY));
    care::Image(use, 0, 0, "popup_info", 10);
    care::Text(use, "USE", 0, 0, {.size = 25, .weight = FONT_BOLD}, 2110);
    care::Text(card, "h", 16, -25, kNote, g_command_info::kCard);
    care::Text(card, "m", 65, -25, kNote, g_command_info::kMinutes);

    holder->AppendUI(host.MakeUserRender(g_command_info::kPicture, 0, 0));
}

void g_command_info_push(Value) {}

void g_command_info_pop() {}

void g_command_info_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == g_command_info::kClose) {
        // Back to the strip as it was left: the command view raises it without a new opening.
        host.ChangeUIState(GS_VIEW_COMMAND, false);
        host.PopPanel(TAG_COMMAND_INFO);
    }
}
