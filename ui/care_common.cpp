/*
 * Builders that append host-made elements to a given parent and return the element that callers
 * adjust or hang further content from. ScalePair and CardStrip both nest a closing action inside
 * an opening one, so content placed under the closing action is carried by both. Reopen and Start
 * find those actions again by panel tag and event id, so the panel has to be built first.
 */
#include "ui/care_common.h"

#include <utility>

namespace care {

reef::Element* Text(reef::Element* parent, std::string text, float x, float y, const TextStyle& style,
                    int id) {
    reef::Element* t = parent->AppendUI(Host().MakeText(std::move(text), x, y));
    if (id != 0) t->SetEventID(id);
    t->SetCustomEvent(IE_TEXT_FONT_SIZE, style.size);
    t->SetCustomEvent(IE_TEXT_FONT_NAME, style.weight);
    t->SetCustomEvent(IE_TEXT_FONT_COLOR, style.color.r, style.color.g, style.color.b, style.color.a);
    // The back colour is sent only along with a stroke; a style that sets `back` but leaves
    // `stroke` at 0 looks the same as one without it.
    if (style.stroke > 0) {
        t->SetCustomEvent(IE_TEXT_FONT_BACKCOLOR, style.back.r, style.back.g, style.back.b, style.back.a);
        t->SetCustomEvent(IE_TEXT_STROKE_WIDTH, style.stroke);
    }
    // pos_v travels with pos_h, so setting pos_v alone has no effect.
    if (style.pos_h != kNoAlign) t->SetCustomEvent(IE_TEXT_POS_ALIGN, style.pos_h, style.pos_v);
    if (style.align != kNoAlign) t->SetCustomEvent(IE_TEXT_ALIGN, style.align);
    // box_h counts only when box_w is above 0.
    if (style.box_w > 0) t->SetCustomEvent(IE_TEXT_RENDERSIZE, style.box_w, style.box_h);
    if (style.refresh) t->SetCustomEvent(IE_TEXT_REFLASH);
    return t;
}

reef::Element* StringText(reef::Element* parent, int string_id, float x, float y, const TextStyle& style,
                          int id) {
    return Text(parent, Host().GetString(string_id), x, y, style, id);
}

reef::Element* Image(reef::Element* parent, float x, float y, const char* sheet, int frame) {
    return parent->AppendUI(Host().MakeImage(x, y, sheet, frame, true));
}

// Works on its own copy, so a shared constant style can be passed in; pos_h and align are both
// overwritten.
TextStyle LeftAligned(TextStyle style) {
    style.pos_h = ALIGN_HORIZONTAL_LEFT;
    style.align = ALIGN_HORIZONTAL_LEFT;
    return style;
}

TextStyle RightAligned(TextStyle style) {
    style.pos_h = ALIGN_HORIZONTAL_RIGHT;
    style.align = ALIGN_HORIZONTAL_RIGHT;
    return style;
}

reef::Element* ScalePair(reef::Element* parent, float open_seconds, float close_seconds) {
    reef::UIHost& host = Host();
    reef::Element* open =
        parent->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, open_seconds, 0));
    open->SetEventID(kOpening);
    reef::Element* close =
        open->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, close_seconds, 0));
    close->SetEventID(kClosing);
    return close;
}

void Reopen(int tag) {
    Host().StartActionPair(tag, kOpening, kClosing);
}

void Start(int tag, int id) {
    // The search result is used directly, so `id` must exist in the panel.
    Host().SearchUI(tag, id)->SetCustomEvent(IE_ACTION_START);
}

reef::Element* CardStrip(reef::Element* root, int cards,
                         const std::function<void(reef::Element*, int)>& card) {
    reef::UIHost& host = Host();
    const float h = host.GetScreenHeight() / 2;
    // With a screen height of 640, h is 320 and the bar starts at -620; opening brings it to -322
    // and closing to -642, which is 22 below the start, so the two moves do not cancel out.
    reef::Element* bar = root->AppendUI(host.MakeTag(0, -h - 300));
    reef::Element* open = bar->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, 298, 0.5, 0));
    open->SetEventID(kOpening);
    reef::Element* close = open->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, -320, 0.5, 0));
    close->SetEventID(kClosing);

    // The close button's touch area is the whole screen above the strip; the strip, drawn later, takes the
    // touches on the cards first.
    reef::Element* back = close->AppendUI(host.MakeDoClick(9000, 0, 0));
    back->AppendUI(host.MakeEventBox(0, 500, 2000, 1250));
    Image(close, 0, 0, "popup_info", 134);

    reef::Element* holder = close->AppendUI(host.MakeTag(0, 132));
    reef::Element* strip = holder->AppendUI(host.MakeDoSlideEx(-360, 0, SLIDE_HORIZON, false));
    strip->SetEventID(kStripId);
    // Each cell is already attached to the strip when `card` receives it, in order from 0.
    for (int i = 0; i < cards; ++i) card(strip->AppendUI(host.MakeDoSlideChild(kCardPitch, kCardHeight)), i);
    strip->SetCustomEvent(IE_SLIDE_TOUCH_RECT, 0, 0, 920, 300);
    strip->SetCustomEvent(IE_SLIDE_UPDATE_SETTING, -1);
    // Whatever the caller appends here comes after the strip among the children.
    return close;
}

reef::Element* UseButton(reef::Element* parent, int id) {
    reef::Element* use = parent->AppendUI(Host().MakeDoClick(id, 0, kUseButtonY));
    Image(use, 0, 0, "popup_info", 10);
    return use;
}

} // namespace care
