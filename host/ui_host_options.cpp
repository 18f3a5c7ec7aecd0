// What each option code (IE_*) does, for each kind of element: the one place that says it.
//
// A row names an option and what it does to the kinds it applies to; on any other kind, and on the inert
// element, it does nothing. Values a row reads beyond those given count as 0 unless the row names another
// default, so a missing value is harmless too. Codes no row names are accepted and ignored.
#include "host/host_codes.h"
#include "host/slide_measure.h"
#include "host/ui_host.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace reef {

namespace {

float Val(std::span<const float> v, size_t i, float fallback = 0) {
    return i < v.size() ? v[i] : fallback;
}

// A whole-number value; values beyond int (which the game may pass) are held at its ends.
int IntVal(std::span<const float> v, size_t i) {
    const float f = Val(v, i);
    if (!(f > -2147483648.0f)) return f < 0 ? INT_MIN : 0; // also NaN
    return f >= 2147483648.0f ? INT_MAX : static_cast<int>(f);
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

uint8_t Small(float v, float last) { // an alignment or a weight: 0 to `last`
    return static_cast<uint8_t>(std::clamp(v, 0.0f, last));
}

Rgba Colour(std::span<const float> v) {
    return {Byte(Val(v, 0)), Byte(Val(v, 1)), Byte(Val(v, 2)), Byte(Val(v, 3, 255))};
}

bool IsSlide(const Element* e) {
    return e->kind() == ElementKind::Slide || e->kind() == ElementKind::SlideEx;
}

} // namespace

void Element::ApplyOption(int option, std::span<const float> v) {
    using Apply = void (*)(UIHost & host, Element & e, std::span<const float> v);
    struct Row {
        int option;
        Apply apply;
    };
    static constexpr Row kRows[] = {
        // Every element: whether a press shows it pressed.
        {kOptSetBump, [](UIHost&, Element& e, std::span<const float> v) { e.bump_ = Val(v, 0) != 0; }},

        // Texts: size (above 0, at most 500), colour and outline colour (alpha 255 unless given), weight
        // (FONT_*), which point of the box lies on the position, the lines' alignment in the box, outline
        // width (0 to 50), the box (0: sized to the text), and a new layout.
        {kOptFontSize,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>(); t && Val(v, 0) > 0) t->size = std::min(Val(v, 0), 500.0f);
         }},
        {kOptFontColor,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) t->color = Colour(v);
         }},
        {kOptFontBackColor,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) t->back = Colour(v);
         }},
        {kOptFontName,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) t->weight = Small(Val(v, 0), 2);
         }},
        {kOptTextPosAlign,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) {
                 t->pos_h = Small(Val(v, 0, 1), 2);
                 t->pos_v = Small(Val(v, 1, 0), 2);
             }
         }},
        {kOptTextAlign,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) t->align = Small(Val(v, 0), 2);
         }},
        {kOptStrokeWidth,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) t->stroke = std::clamp(Val(v, 0), 0.0f, 50.0f);
         }},
        {kOptRenderSize,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* t = e.as<TextData>()) {
                 t->box_w = std::clamp(Val(v, 0), 0.0f, 10000.0f);
                 t->box_h = std::clamp(Val(v, 1), 0.0f, 10000.0f);
             }
         }},
        {kOptTextRefresh,
         [](UIHost&, Element& e, std::span<const float>) {
             if (auto* t = e.as<TextData>()) ++t->layout_serial;
         }},

        // Number fonts: the number (only when given), alignment (0 right, 1 left, 2 centre, the default),
        // scale in percent (1 to 1000, 100 by default) and type.
        {kOptNumber,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* n = e.as<NumberData>(); n && !v.empty()) n->number = IntVal(v, 0);
         }},
        {kOptNumberAlign,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* n = e.as<NumberData>()) n->align = Small(Val(v, 0, 2), 2);
         }},
        {kOptNumberScale,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* n = e.as<NumberData>()) n->scale = static_cast<int>(std::clamp(Val(v, 0, 100), 1.0f, 1000.0f));
         }},
        {kOptNumberType,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* n = e.as<NumberData>()) n->type = Byte(Val(v, 0));
         }},

        // Actions: start (from the beginning) and reset.
        {kOptActionStart, [](UIHost& host, Element& e, std::span<const float>) { host.StartAction(&e); }},
        {kOptActionInit, [](UIHost& host, Element& e, std::span<const float>) { host.ResetAction(&e); }},

        // Tab controls: select a tab. Slides: go to a page at once; slide gauges keep it as their page.
        // Scrolling lists: lay out their cells. Slides: the area that shows and takes drags.
        {kOptTabInitLocate,
         [](UIHost& host, Element& e, std::span<const float> v) { host.LocateTab(&e, IntVal(v, 0)); }},
        {kOptSlideInitPage,
         [](UIHost& host, Element& e, std::span<const float> v) { host.InitSlidePage(&e, IntVal(v, 0)); }},
        {kOptSlideUpdate, [](UIHost& host, Element& e, std::span<const float>) { host.LayOutSlide(&e); }},
        {kOptSlideTouchRect,
         [](UIHost&, Element& e, std::span<const float> v) {
             auto* s = e.as<SlideData>();
             if (!s || v.size() < 2) return;
             const bool placed = v.size() >= 4; // x, y, w, h; or w, h about the slide's position
             s->rect_x = placed ? v[0] : 0;
             s->rect_y = placed ? v[1] : 0;
             s->rect_w = std::max(0.0f, placed ? v[2] : v[0]);
             s->rect_h = std::max(0.0f, placed ? v[3] : v[1]);
             s->has_rect = true;
         }},

        // Roots: whether the panel covers what lies beneath (IE_END_RENDER 1), host-opened, modal.
        {kOptEndRender,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (e.kind_ != ElementKind::Root) return;
             const int value = Val(v, 0) != 0 ? 1 : 0;
             e.end_render_ = static_cast<int8_t>(value);
             e.panel_->end_render = value;
             e.panel_->covers = value == 1 && e.panel_->stacked;
         }},
        {kOptPopup,
         [](UIHost& host, Element& e, std::span<const float>) {
             if (e.kind_ != ElementKind::Root || e.panel_->popup) return;
             e.panel_->popup = true;
             host.stacked_popups_ += e.panel_->stacked;
         }},
        {kOptModal,
         [](UIHost&, Element& e, std::span<const float>) {
             if (e.kind_ == ElementKind::Root) e.panel_->modal = true;
         }},

        // Rings: where their slots spread (base angle, 90 by default, and range), and a turn back to 0.
        {kOptRotateAngleInfo,
         [](UIHost&, Element& e, std::span<const float> v) {
             if (auto* r = e.as<RotateData>()) {
                 r->base = Val(v, 0, 90);
                 r->range = std::max(0.0f, Val(v, 1));
             }
         }},
        {kOptRotateInit,
         [](UIHost&, Element& e, std::span<const float>) {
             if (auto* r = e.as<RotateData>()) r->angle = 0;
         }},

        // Cameras: their subtree keeps its size whatever the world's zoom.
        {kOptCameraIgnoreScale,
         [](UIHost&, Element& e, std::span<const float>) {
             if (auto* c = e.as<CameraData>()) c->ignore_scale = true;
         }},

        // Animations: play from the first frame, and stop.
        {kOptStartAnimation, [](UIHost& host, Element& e, std::span<const float>) { host.StartAnimation(&e); }},
        {kOptEndAnimation,
         [](UIHost& host, Element& e, std::span<const float>) {
             if (e.kind_ != ElementKind::Animation) return;
             e.Data<ImageData>()->playing = false;
             host.SetRunning(&e, false);
         }},
    };
    // The rows by code, for a dispatch by index: one place for each code up to the largest a row names.
    static constexpr int kOptionCodes = [] {
        int largest = -1;
        for (const Row& row : kRows) largest = std::max(largest, row.option);
        return largest + 1;
    }();
    static constexpr std::array<Apply, kOptionCodes> kByCode = [] {
        std::array<Apply, kOptionCodes> by_code{};
        for (const Row& row : kRows) by_code[size_t(row.option)] = row.apply;
        return by_code;
    }();

    if (is_null() || !host_ || option < 0 || option >= kOptionCodes || !kByCode[size_t(option)]) return;
    kByCode[size_t(option)](*host_, *this, v);
}

// IE_TABCTRL_INIT_LOCATE: selects tab `index` of a tab control, showing each check's look for its state.
void UIHost::LocateTab(Element* e, int index) {
    auto* t = e->as<TabData>();
    if (!t) return;
    int i = 0;
    bool valid = false;
    for (Element* c = e->first_child_; c; c = c->next_sibling_)
        if (c->kind_ == ElementKind::Check) valid |= (i++ == index);
    if (!valid) return;
    t->selected = index;
    i = 0;
    for (Element* c = e->first_child_; c; c = c->next_sibling_)
        if (c->kind_ == ElementKind::Check) SetCheckOn(*c->Data<CheckData>(), i++ == index);
}

// IE_SLIDE_INIT_PAGE: a slide goes to the page at once; a slide gauge keeps it as its page. A gauge that
// holds a knob's track takes the value that shows the track at that page (page 0: 100), and so does the
// track itself, whose scroll the gauge's value decides.
void UIHost::InitSlidePage(Element* e, int page) {
    if (e->parent_ && GaugeTrack(e->parent_) == e) e = e->parent_;
    if (Element* track = GaugeTrack(e)) {
        const float max = SlideMaxOffset(track);
        const float offset = std::clamp(std::max(0, page) * SlideSpacing(track), 0.0f, max);
        e->SetGauge(max > 0 ? static_cast<int>(std::lround(100 * (1 - offset / max))) : 100);
    }
    if (IsSlide(e))
        SetSlidePage(e, page, false, false);
    else if (auto* g = e->as<ImageData>())
        g->page = page;
}

// IE_SLIDE_UPDATE_SETTING: lays a scrolling list's cells one after another from the slide's position,
// rightwards or downwards, and keeps its page.
void UIHost::LayOutSlide(Element* e) {
    auto* s = e->as<SlideData>();
    if (!s || e->kind_ != ElementKind::SlideEx) return;
    float along = 0;
    for (Element* c = e->first_child_; c; c = c->next_sibling_) {
        if (c->kind_ != ElementKind::SlideChild) continue;
        const auto& box = *c->Data<BoxData>();
        float size = s->direction == 0 ? box.w : box.h;
        if (s->direction == 0)
            c->x_ = along, c->y_ = 0;
        else
            c->x_ = 0, c->y_ = -along;
        along += size;
    }
    s->content = along;
    SetSlidePage(e, s->page, false, false);
}

} // namespace reef
