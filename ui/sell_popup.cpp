/*
 * Builds the shared skeleton of a sale popup under the host's last panel. BuildFrame goes first,
 * since the element it returns is the parent that AnswerButtons needs; a touch is then told apart
 * by the id each button was given.
 */
#include "ui/sell_popup.h"

namespace sell_popup {

reef::Element* BuildFrame(int background) {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* open = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.3, 0));
    open->SetEventID(kOpening);
    // Nested inside the opening action, so whatever hangs from the returned element sits under
    // both scale actions and follows either one.
    reef::Element* popup = open->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.3, 0));
    popup->SetEventID(kClosing);
    reef::Element* back = popup->AppendUI(host.MakeBackFrame(0, 0));
    back->AppendUI(host.MakeImage(0, 0, "popup_info", background, true));
    return popup;
}

namespace {

void AnswerButton(reef::Element* parent, int id, float x, float y, int frame, int label) {
    reef::UIHost& host = Host();
    reef::Element* button = parent->AppendUI(host.MakeDoClick(id, x, y));
    button->AppendUI(host.MakeImage(0, 0, "popup_info", frame, true));
    reef::Element* text = button->AppendUI(host.MakeText(host.GetString(label), 0, 0));
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, 24);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    // Sent after size and colour, as the other text builders do.
    text->SetCustomEvent(IE_TEXT_REFLASH);
}

} // namespace

void AnswerButtons(reef::Element* popup, float y) {
    AnswerButton(popup, kOk, 110, y, 104, 76);
    AnswerButton(popup, kCancel, -110, y, 105, 77);
}

} // namespace sell_popup
