// The cross bottle bubble near the upper right corner: seven prepared texts at one place, of which the game
// keeps the one it needs visible. A touch anywhere outside the bubble closes it.
#include "ui/g_cross_bottle_popup.h"
#include "ui/panels.h"

namespace {

using g_cross_bottle_popup::kMessages;

void g_cross_bottle_popup_text(reef::Element* bubble, int k) {
    reef::Element* text = bubble->AppendUI(Host().MakeText(Host().GetString(2013 + k), -160, 0));
    text->SetEventID(g_cross_bottle_popup::kFirstMessage + k);
    text->SetCustomEvent(IE_TEXT_FONT_SIZE, 17);
    text->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
    text->SetCustomEvent(IE_TEXT_FONT_NAME, FONT_BOLD);
    text->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_CENTER, ALIGN_VERTICAL_CENTER);
    text->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    text->SetCustomEvent(IE_TEXT_RENDERSIZE, 280, 70);
    text->SetCustomEvent(IE_TEXT_REFLASH);
}

} // namespace

void g_cross_bottle_popup_start() {
    reef::UIHost& host = Host();
    // The root gets no option: the bubble is neither modal nor a host popup.
    reef::Element* tag = host.GetLastPanel()->AppendUI(host.MakeTag(0, 0));

    reef::Element* close = tag->AppendUI(host.MakeDoClick(9000, 0, 0));
    close->AppendUI(host.MakeEventBox(0, 0, 10000, 10000));

    // Above the close area: touches on the bubble stop at the back frame.
    reef::Element* frame = tag->AppendUI(host.MakeBackFrame(0, 0));
    reef::Element* bubble = frame->AppendUI(host.MakeImage(390, 188, "popup_info", 259, true));
    bubble->SetEventID(1000);
    for (int k = 0; k < kMessages; ++k) g_cross_bottle_popup_text(bubble, k);

    tag->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_cross_bottle_popup_push(Value) {}

void g_cross_bottle_popup_pop() {}

void g_cross_bottle_popup_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 9000) Host().PopPanel(Host().GetMyTagID());
}
