// The sale confirmation: what a sale yields, with OK and Cancel. The host opens it under a tag of its own,
// so every lookup goes under the tag that GetMyTagID answers. The sale itself is the game's, which reads
// the answer from the same touches.
#include "ui/g_popup_sell_item.h"
#include "ui/panels.h"
#include "ui/sell_popup.h"

#include <string>
#include <utility>

namespace {

reef::Element* Find(int id) {
    return Host().SearchUI(Host().GetMyTagID(), id);
}

reef::Element* Text(reef::Element* parent, int id, std::string text, float x, float y, float size) {
    reef::Element* t = parent->AppendUI(Host().MakeText(std::move(text), x, y));
    t->SetEventID(id);
    t->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    return t;
}

} // namespace

void g_popup_sell_item_start() {
    reef::UIHost& host = Host();
    reef::Element* popup = sell_popup::BuildFrame(127);

    reef::Element* title = Text(popup, sell_popup::kTitle, "title", 0, 145, 32);
    title->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    title->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 0, 0, 0, 255);
    title->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
    title->SetCustomEvent(IE_TEXT_REFLASH);

    reef::Element* body = Text(popup, sell_popup::kBody, "body", 0, 70, 20);
    body->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
    body->SetCustomEvent(IE_TEXT_RENDERSIZE, 500, 70);
    body->SetCustomEvent(IE_TEXT_ALIGN, ALIGN_HORIZONTAL_CENTER);
    body->SetCustomEvent(IE_TEXT_REFLASH);

    // The cost line: label, then the conch icon and the amount hanging under it, so hiding the label hides
    // the whole line.
    reef::Element* cost = Text(popup, 1006, host.GetString(1049), -130, -10, 25);
    cost->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
    cost->SetCustomEvent(IE_TEXT_POS_ALIGN, ALIGN_HORIZONTAL_LEFT, ALIGN_VERTICAL_CENTER);
    cost->SetCustomEvent(IE_TEXT_REFLASH);
    reef::Element* icon = cost->AppendUI(host.MakeImage(170, 0, "popup_info", 15, true));
    icon->SetEventID(g_popup_sell_item::kIcon);
    reef::Element* amount = icon->AppendUI(host.MakeNumberFont(0, 0, 70, 0));
    amount->SetEventID(g_popup_sell_item::kPrice);
    amount->SetCustomEvent(IE_NUMBERFONT_ALIGN, 2);
    amount->SetCustomEvent(IE_NUMBERFONT_SCALE, 100);
    amount->SetCustomEvent(IE_NUMBERFONT_TYPE, 0);

    sell_popup::AnswerButtons(popup, -130);

    popup->AppendUI(host.MakeUserRender(3000, 0, 0));
}

void g_popup_sell_item_push(Value) {
    Host().StartActionPair(Host().GetMyTagID(), sell_popup::kOpening, sell_popup::kClosing);
}

void g_popup_sell_item_pop() {}

// Either answer scales the popup out; its end pops it.
void g_popup_sell_item_event(const UIEvent& evt) {
    const int id = evt.GetEventID();
    if (evt.GetEventType() == UE_TOUCH_UP && (id == sell_popup::kOk || id == sell_popup::kCancel))
        Find(sell_popup::kClosing)->SetCustomEvent(IE_ACTION_START);
    else if (evt.GetEventType() == UE_ACTION_END && id == sell_popup::kClosing)
        Host().PopPanel(Host().GetMyTagID());
}
