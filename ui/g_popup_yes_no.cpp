// The yes/no popup: a question with OK and Cancel. The host fills the title 1004 and the body 1005 and
// may relabel the buttons through 3002 (OK) and 3003 (Cancel); both answers close the popup alike, and
// only the touch's id tells them apart.
#include "ui/message_popup.h"
#include "ui/panels.h"

namespace {

// Title and body both show the Cancel string until the host writes them.
reef::Element* g_popup_yes_no_text(reef::Element* parent, int id, float y, int size) {
    reef::UIHost& host = Host();
    reef::Element* text = parent->AppendUI(host.MakeText(host.GetString(77), 0, y));
    text->SetEventID(id);
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    text->SetCustomEvent(IE_TEXT_RENDERSIZE, 400, 50);
    text->SetCustomEvent(IE_TEXT_REFLASH);
    return text;
}

} // namespace

void g_popup_yes_no_start() {
    reef::UIHost& host = Host();
    reef::Element* content = message_popup_actions(message_popup_begin());
    reef::Element* back = content->AppendUI(host.MakeBackFrame(0, 0));
    back->AppendUI(host.MakeImage(0, 0, "popup_info", 131, true));

    g_popup_yes_no_text(content, kMessagePopupTitle, 110, 32);
    g_popup_yes_no_text(content, kMessagePopupBody, 30, 20);

    message_popup_answer(content, kMessagePopupOk, 90, -95, 3002);
    message_popup_answer(content, kMessagePopupCancel, -90, -95, 3003);
}

void g_popup_yes_no_push(Value) {
    message_popup_open();
}

void g_popup_yes_no_pop() {}

void g_popup_yes_no_event(const UIEvent& evt) {
    message_popup_react(evt, {kMessagePopupOk, kMessagePopupCancel});
}
