// The OK popup: a title, a body and one OK button. The host fills the title 1004 and the body 1005, may
// draw into area 3000, and pushes the popup under its own tag.
#include "ui/message_popup.h"
#include "ui/panels.h"

namespace {

reef::Element* g_popup_ok_text(reef::Element* parent, int id, const char* placeholder, float y, int size) {
    reef::Element* text = parent->AppendUI(Host().MakeText(placeholder, 0, y));
    text->SetEventID(id);
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    return text;
}

} // namespace

void g_popup_ok_start() {
    reef::UIHost& host = Host();
    reef::Element* content = message_popup_actions(message_popup_begin());
    content->AppendUI(host.MakeImage(0, 0, "popup_info", 131, true));

    reef::Element* title = g_popup_ok_text(content, kMessagePopupTitle, "title", 115, 32);
    title->SetCustomEvent(IE_TEXT_REFLASH);
    reef::Element* body = g_popup_ok_text(content, kMessagePopupBody, "str", 25, 20);
    body->SetCustomEvent(IE_TEXT_RENDERSIZE, 420, 100);
    body->SetCustomEvent(IE_TEXT_REFLASH);

    message_popup_answer(content, kMessagePopupOk, 0, -95);
    content->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_popup_ok_push(Value) {
    message_popup_open();
}

void g_popup_ok_pop() {}

void g_popup_ok_event(const UIEvent& evt) {
    message_popup_react(evt, {kMessagePopupOk});
}
