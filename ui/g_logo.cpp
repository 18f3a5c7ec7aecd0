// The logo sequence: three animations on top of one another at the screen centre, each started by the end
// of the one before. An animation that has not been started draws nothing, so only the playing one shows.
#include "ui/g_logo.h"
#include "ui/panels.h"

void g_logo_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    root->SetCustomEvent(IE_POPUP);
    reef::Element* tag = root->AppendUI(host.MakeTag(0, 0));

    reef::Element* first = tag->AppendUI(host.MakeAnimation(0, 0, "ci_brixola", 0));
    first->SetEventID(g_logo::kFirstAnimation);
    first->SetCustomEvent(IE_START_ANIMATION);
    tag->AppendUI(host.MakeAnimation(0, 0, "ci_fendu", 0))->SetEventID(g_logo::kSecondAnimation);
    tag->AppendUI(host.MakeAnimation(0, 0, "ci_wispo", 0))->SetEventID(g_logo::kLastAnimation);
}

void g_logo_push(Value) {}

void g_logo_pop() {}

// The end of the last animation is left alone: whoever opened the logo removes it.
void g_logo_event(const UIEvent& evt) {
    if (evt.GetEventType() != UE_END_ANIMATION) return;
    reef::UIHost& host = Host();
    if (evt.GetEventID() == g_logo::kFirstAnimation)
        host.SearchUI(host.GetMyTagID(), g_logo::kSecondAnimation)->SetCustomEvent(IE_START_ANIMATION);
    else if (evt.GetEventID() == g_logo::kSecondAnimation)
        host.SearchUI(host.GetMyTagID(), g_logo::kLastAnimation)->SetCustomEvent(IE_START_ANIMATION);
}
