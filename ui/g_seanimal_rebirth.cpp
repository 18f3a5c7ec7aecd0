// The confirmation of a sea animal's rebirth: a title, an explanation, an arrow picture, a confirm button
// that carries the price in conch, and a cancel button. Both buttons close it alike; the game tells them
// apart and performs the rebirth.
#include "ui/g_seanimal_rebirth.h"
#include "ui/care_common.h"
#include "ui/panels.h"

namespace {

// Anchored at its top-left corner inside the inner panel, its lines centred.
constexpr care::TextStyle kExplanation{.size = 20,
                                       .weight = FONT_BOLD,
                                       .color = care::kDark,
                                       .pos_h = ALIGN_HORIZONTAL_LEFT,
                                       .pos_v = ALIGN_VERTICAL_TOP,
                                       .align = ALIGN_HORIZONTAL_CENTER,
                                       .box_w = 420,
                                       .box_h = 150};

} // namespace

// Builds the whole popup under the panel the host has just created; opening and closing later only
// replay the action pair made here, so no element is built again on push.
void g_seanimal_rebirth_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* content = care::ScalePair(holder, 0.3f, 0.3f);

    // The back frame goes in before the buttons, because a frame built after them would lie over
    // them and take their touches. It hangs under the scaled content, so it grows and shrinks with
    // the rest.
    reef::Element* background =
        care::Image(content->AppendUI(host.MakeBackFrame(0, 0)), 0, 0, "popup_info", 120);
    reef::Element* inner = care::Image(background, 0, 45, "popup_info", 119);
    // A copy of the shared style, so the centring and the box set here stay with this title.
    care::TextStyle title = care::kTitle;
    title.align = ALIGN_HORIZONTAL_CENTER;
    title.box_w = 500;
    title.box_h = 50;
    care::StringText(content, 127, 0, 172, title, 1004);
    // The text box is 420 wide and starts at -210, so it spans -210 to 210 and sits centred on the
    // inner panel.
    care::StringText(inner, 2054, -210, 75, kExplanation, 1005);
    care::Image(content, 0, -78, "popup_info", 258);

    // The icon and the price are children of the button and placed relative to it: the icon's -36
    // lands at -110 - 36 = -146 in the popup.
    reef::Element* confirm = content->AppendUI(host.MakeDoClick(g_seanimal_rebirth::kConfirm, -110, -160));
    care::Image(confirm, 0, 0, "popup_info", 104);
    care::Image(confirm, -36, 0, "icons", 6);
    reef::Element* price = confirm->AppendUI(host.MakeNumberFont(0, 999, 18, 0));
    price->SetEventID(g_seanimal_rebirth::kPrice);
    price->SetCustomEvent(IE_NUMBERFONT_ALIGN, 2);
    price->SetCustomEvent(IE_NUMBERFONT_SCALE, 100);
    price->SetCustomEvent(IE_NUMBERFONT_TYPE, 0);

    reef::Element* cancel = content->AppendUI(host.MakeDoClick(g_seanimal_rebirth::kCancel, 110, -160));
    care::Image(cancel, 0, 0, "popup_info", 105);
    care::StringText(cancel, 77, 0, 0, {.size = 24});

    content->AppendUI(host.MakeUserRender(g_seanimal_rebirth::kPicture, 0, 0));
}

void g_seanimal_rebirth_push(Value) {
    care::Reopen(Host().GetMyTagID());
}

void g_seanimal_rebirth_pop() {}

void g_seanimal_rebirth_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    const int id = evt.GetEventID();
    // Either answer only starts the closing action 5001; the panel must stay until that action's
    // end event arrives below, which pops it and then brings up the game panel.
    if (evt.GetEventType() == UE_TOUCH_UP &&
        (id == g_seanimal_rebirth::kConfirm || id == g_seanimal_rebirth::kCancel)) {
        care::Start(host.GetMyTagID(), 5001);
    } else if (evt.GetEventType() == UE_ACTION_END && id == 5001) {
        host.PopPanel(host.GetMyTagID());
        host.PushPanel(TAG_GAME, true);
    }
}
