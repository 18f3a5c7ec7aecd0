// The logo sequence: three animations on top of one another at the screen centre, each started by the end
// of the one before. An animation that has not been started draws nothing, so only the playing one shows.
#include "ui/panels.h"

void g_logo_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));

    reef::Element* first = tag->AppendUI(host.MakeAnimation(0, 0, "ci_brixola", 0));
    first->SetEventID(1000);
    first->SetCustomEvent(IE_START_ANIMATION);
    tag->AppendUI(host.MakeAnimation(0, 0, "ci_fendu", 0))->SetEventID(1001);
    tag->AppendUI(host.MakeAnimation(0, 0, "ci_wispo", 0))->SetEventID(1002);
}

void g_logo_push(Value) {}

void g_logo_pop() {}

// The end of 1002 is left alone: whoever opened the logo removes it.
void g_logo_event(const UIEvent& evt) {
    if (evt.GetEventType() != UE_END_ANIMATION) return;
    reef::UIHost& host = Host();
    if (evt.GetEventID() == 1000)
        host.SearchUI(host.GetMyTagID(), 1001)->SetCustomEvent(IE_START_ANIMATION);
    else if (evt.GetEventID() == 1001)
        host.SearchUI(host.GetMyTagID(), 1002)->SetCustomEvent(IE_START_ANIMATION);
}
