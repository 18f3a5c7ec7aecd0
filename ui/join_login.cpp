// The login panel: one button that scales in below and to the left of the centre. The touch on the button
// (join_login::kLogin) is the game's.
#include "ui/join_login.h"
#include "ui/panels.h"

void join_login_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    root->SetCustomEvent(IE_MODAL);
    reef::Element* tag = root->AppendUI(host.MakeTag(-175, -175));
    reef::Element* open = tag->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.5, 0.1, 0));
    open->SetEventID(5000);
    reef::Element* login = open->AppendUI(host.MakeDoClick(join_login::kLogin, 0, 0));
    login->AppendUI(host.MakeImage(0, 0, "tutorial_06", 1, true));
}

void join_login_push(Value) {
    reef::Element* open = Host().SearchUI(TAG_LOGIN, 5000);
    open->SetCustomEvent(IE_ACTION_INIT);
    open->SetCustomEvent(IE_ACTION_START);
}

void join_login_pop() {}

// The panel builds neither 1001 nor 5001: these act only when the host or the game raises them.
void join_login_event(const UIEvent& evt) {
    reef::UIHost& host = Host();
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 1001)
        host.SearchUI(TAG_LOGIN, 5001)->SetCustomEvent(IE_ACTION_START);
    else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001)
        host.PopPanel(TAG_LOGIN);
}
