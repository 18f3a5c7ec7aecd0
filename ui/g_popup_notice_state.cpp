// The notice popup: a fixed picture (what it says is drawn in it) with OK and Cancel. Only Cancel closes
// it; what OK leads to, and how the popup leaves after it, is the host's.
#include "ui/message_popup.h"
#include "ui/panels.h"

void g_popup_notice_state_start() {
    reef::UIHost& host = Host();
    reef::Element* tag = message_popup_begin();

    // The picture's back frame stands outside both actions, so it shows at full size at once and stays
    // while the buttons shrink away. It is built before the animated chain: built after it, it would lie
    // over the buttons and take their touches, and the popup could never be answered.
    reef::Element* back = tag->AppendUI(host.MakeBackFrame(0, 0));
    back->AppendUI(host.MakeImage(0, 0, "popup_info", 130, true));

    reef::Element* content = message_popup_actions(tag);
    message_popup_answer(content, kMessagePopupOk, 90, -120);
    message_popup_answer(content, kMessagePopupCancel, -90, -120);
}

void g_popup_notice_state_push(Value) {
    message_popup_open();
}

void g_popup_notice_state_pop() {}

void g_popup_notice_state_event(const UIEvent& evt) {
    message_popup_react(evt, {kMessagePopupCancel});
}
