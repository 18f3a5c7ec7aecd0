// Measures of a slide shared by the clock, geometry and touch routing: its kinds, the spacing of its pages,
// its last page and how far it may scroll.
#pragma once

#include "host/element.h"

#include <algorithm>

namespace reef {

/// Points per second below which a coasting list has come to rest.
inline constexpr float kRestSpeed = 5;

/// The two kinds of slide: paged, and free lists.
inline bool IsSlideKind(ElementKind k) {
    return k == ElementKind::Slide || k == ElementKind::SlideEx;
}

/// The distance between pages: travel ÷ last page for a paged slide, the first cell's size along the
/// direction for a list.
inline float SlideSpacing(const Element* e) {
    const auto& s = *e->as<SlideData>();
    if (e->kind() == ElementKind::Slide) return s.spacing;
    for (const Element* c = e->first_child(); c; c = c->next_sibling())
        if (c->kind() == ElementKind::SlideChild) {
            const auto& box = *c->as<BoxData>();
            return s.direction == 0 ? box.w : box.h;
        }
    return 0;
}

inline int SlideLastPage(const Element* e) {
    const auto& s = *e->as<SlideData>();
    if (e->kind() == ElementKind::Slide) return s.last_page;
    int cells = 0;
    for (const Element* c = e->first_child(); c; c = c->next_sibling())
        cells += c->kind() == ElementKind::SlideChild;
    return std::max(0, cells - 1);
}

/// The largest scroll: the last page for a paged slide; for a free list, until its far edge comes to the
/// far edge of its view, no further.
inline float SlideMaxOffset(const Element* e) {
    const auto& s = *e->as<SlideData>();
    if (s.paged || e->kind() == ElementKind::Slide) return SlideSpacing(e) * SlideLastPage(e);
    float cell = SlideSpacing(e);
    if (s.direction == 0) return std::max(0.0f, e->x() + s.content - cell / 2 - (s.rect_x + s.rect_w / 2));
    return std::max(0.0f, (s.rect_y - s.rect_h / 2) - (e->y() - s.content + cell / 2));
}

/// The knob's track of a slide gauge: the first slide among its children, or nullptr. The gauge takes the
/// touches on it, and the slide shows the gauge's value.
inline Element* GaugeTrack(const Element* gauge) {
    if (gauge->kind() != ElementKind::ImageSlideGage) return nullptr;
    for (Element* c = gauge->first_child(); c; c = c->next_sibling())
        if (IsSlideKind(c->kind())) return c;
    return nullptr;
}

/// The scroll of a slide. The knob's track of a slide gauge follows the gauge's value: at 100 it shows its
/// first page, at 0 it has scrolled all the way. Any other slide scrolls where it was dragged or set.
inline float SlideOffset(const Element* slide) {
    const Element* up = slide->parent();
    if (up && GaugeTrack(up) == slide)
        return (1 - up->as<ImageData>()->gauge / 100.0f) * SlideMaxOffset(slide);
    return slide->as<SlideData>()->offset;
}

} // namespace reef
