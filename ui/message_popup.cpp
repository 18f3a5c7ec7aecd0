/*
 * Builds, opens and closes the message popups. A popup's start calls message_popup_begin, passes
 * the tag to message_popup_actions and hangs its content under the action returned; its push and
 * event go through message_popup_open and message_popup_react. The routines keep no state of their
 * own: they reach the two actions again by id under GetMyTagID().
 */
#include "ui/message_popup.h"

#include <algorithm>

namespace {

constexpr int kOpening = 5000;
constexpr int kClosing = kMessagePopupClosing;

struct Answer {
    int id;
    int frame;  // of "popup_info"
    int string; // label
};
// message_popup_answer uses the row it finds here as it is, so an id passed to it must have one.
constexpr Answer kAnswers[] = {
    {kMessagePopupOk, 104, 76},
    {kMessagePopupCancel, 105, 77},
};

} // namespace

reef::Element* message_popup_begin() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    return root->AppendUI(host.MakeTag(0, 0));
}

reef::Element* message_popup_actions(reef::Element* tag) {
    reef::UIHost& host = Host();
    reef::Element* opening = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.3, 0));
    opening->SetEventID(kOpening);
    // Starts at 1.0, the scale the opening ends on, so the content does not jump when the closing
    // begins.
    reef::Element* closing =
        opening->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.3, 0));
    closing->SetEventID(kClosing);
    return closing;
}

reef::Element* message_popup_answer(reef::Element* parent, int id, float x, float y, int label_id) {
    reef::UIHost& host = Host();
    const Answer& answer =
        *std::find_if(std::begin(kAnswers), std::end(kAnswers), [id](const Answer& a) { return a.id == id; });
    reef::Element* button = parent->AppendUI(host.MakeDoClick(id, x, y));
    button->AppendUI(host.MakeImage(0, 0, "popup_info", answer.frame, true));
    reef::Element* label = button->AppendUI(host.MakeText(host.GetString(answer.string), 0, 0));
    if (label_id != 0) label->SetEventID(label_id);
    label->SetCustomEvent(IE_TEXT_FONT_SIZE, 24);
    label->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_EXTRABOLD);
    label->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    label->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 30, 40, 60, 255);
    label->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 3);
    // Rendered last, once size, weight, colours and stroke are set.
    label->SetCustomEvent(IE_TEXT_REFLASH);
    return button;
}

void message_popup_open() {
    reef::UIHost& host = Host();
    const int tag = host.GetMyTagID();
    host.StartActionPair(tag, kOpening, kClosing);
}

void message_popup_react(const UIEvent& evt, std::initializer_list<int> answers) {
    reef::UIHost& host = Host();
    const int type = evt.GetEventType();
    const int id = evt.GetEventID();
    if (type == UE_TOUCH_UP && std::find(answers.begin(), answers.end(), id) != answers.end()) {
        host.SearchUI(host.GetMyTagID(), kClosing)->SetCustomEvent(IE_ACTION_START);
    } else if (type == UE_ACTION_END && id == kClosing) {
        // Popping waits for the end of the closing action, so the panel stays while it shrinks;
        // the end of the opening, id 5000, matches neither branch.
        host.PopPanel(host.GetMyTagID());
    }
}
