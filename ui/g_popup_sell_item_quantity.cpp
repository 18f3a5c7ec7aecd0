// The sale quantity: a slider between two arrows, with OK and Cancel. The host opens it under a tag of its
// own, so every lookup goes under the tag that GetMyTagID answers. OK is the game's: it takes the quantity
// and closes the popup; Cancel closes it here.
#include "ui/g_popup_sell_item_quantity.h"
#include "ui/panels.h"
#include "ui/sell_popup.h"

#include <string>

namespace {

reef::Element* Find(int id) {
    return Host().SearchUI(Host().GetMyTagID(), id);
}

reef::Element* Text(reef::Element* parent, int id, float y, float size) {
    reef::UIHost& host = Host();
    reef::Element* t = parent->AppendUI(host.MakeText(host.GetString(77), 0, y));
    t->SetEventID(id);
    t->SetCustomEvent(IE_TEXT_FONT_SIZE, size);
    return t;
}

void Arrow(reef::Element* parent, float x, float y, int frame) {
    reef::Element* arrow = parent->AppendUI(Host().MakeDoClick(g_popup_sell_item_quantity::kArrow, x, y));
    arrow->AppendUI(Host().MakeImage(0, 0, "popup_info", frame, true));
}

// The quantity line: arrows 162 either side of the centre, the gauge between them.
constexpr float kArrowX = 162;
constexpr float kSliderY = -20;
constexpr float kSliderTravel = 240; // the gauge's length less the knob's width: the knob's end positions

} // namespace

void g_popup_sell_item_quantity_start() {
    reef::UIHost& host = Host();
    reef::Element* popup = sell_popup::BuildFrame(132);

    reef::Element* title = Text(popup, sell_popup::kTitle, 135, 32);
    title->SetCustomEvent(IE_TEXT_FONT_COLOR, 255, 255, 255, 255);
    title->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, 0, 0, 0, 255);
    title->SetCustomEvent(IE_TEXT_STROKE_WIDTH, 2);
    title->SetCustomEvent(IE_TEXT_REFLASH);
    reef::Element* body = Text(popup, sell_popup::kBody, 65, 20);
    body->SetCustomEvent(IE_TEXT_FONT_COLOR, 0, 0, 0, 255);
    body->SetCustomEvent(IE_TEXT_REFLASH);

    Arrow(popup, -kArrowX, kSliderY, 124);
    Arrow(popup, kArrowX, kSliderY, 125);

    reef::Element* gauge = popup->AppendUI(host.MakeImageSlideGage(0, kSliderY, "popup_info", 123, 100));
    gauge->SetEventID(g_popup_sell_item_quantity::kQuantity);
    // The slider is the knob's track: the gauge takes every drag on it and the knob, and the knob shows the
    // gauge's value. Page 0 holds the knob at the right end of the full gauge; later pages carry it left.
    reef::Element* slider = gauge->AppendUI(host.MakeDoSlide(SLIDE_HORIZON, 0, kSliderTravel, 100));
    slider->SetEventID(g_popup_sell_item_quantity::kSlider);
    slider->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 300, 50);
    reef::Element* knob =
        slider->AppendUI(host.MakeDoClick(g_popup_sell_item_quantity::kKnob, kSliderTravel / 2, 0));
    knob->AppendUI(host.MakeImage(0, 0, "popup_info", 126, true));

    sell_popup::AnswerButtons(popup, -125);
}

void g_popup_sell_item_quantity_push(Value) {
    Host().StartActionPair(Host().GetMyTagID(), sell_popup::kOpening, sell_popup::kClosing);
    Find(g_popup_sell_item_quantity::kQuantity)->SetCustomEvent(IE_SLIDE_INIT_PAGE, 0);
}

void g_popup_sell_item_quantity_pop() {}

// Only Cancel closes the popup here; OK is left to the game.
void g_popup_sell_item_quantity_event(const UIEvent& evt) {
    const int id = evt.GetEventID();
    if (evt.GetEventType() == UE_TOUCH_UP && id == sell_popup::kCancel)
        Find(sell_popup::kClosing)->SetCustomEvent(IE_ACTION_START);
    else if (evt.GetEventType() == UE_ACTION_END && id == sell_popup::kClosing)
        Host().PopPanel(Host().GetMyTagID());
}
