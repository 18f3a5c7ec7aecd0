// Geometry of the element tree: frames, bounds, what is shown and where a person would touch it.
#include "host/easing.h"
#include "host/slide_measure.h"
#include "host/ui_host.h"

#include <cmath>
#include <limits>

namespace reef {

namespace {

// The negated value doubles as a marker: DrawnAreaIn compares a view's x0 with -kHuge to tell a
// real view from kEverywhere.
constexpr float kHuge = 1e9f;
const Rect kEverywhere{-kHuge, -kHuge, kHuge, kHuge};
constexpr float kUserRenderW = 120, kUserRenderH = 80;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

// Writes the scale through the pointer on every path and returns the displacement. No action, or
// one that is Reset, gives scale 1 and no displacement.
Vec2 UIHost::ActionEffect(const Element* e, float* scale) const {
    *scale = 1;
    const auto* a = e->as<ActionData>();
    if (!a || a->state == ActionState::Reset) return {};
    // An ended action stays at t = 1, so its final displacement or scale holds until it is reset
    // or started again.
    float t =
        a->state == ActionState::Ended || a->seconds <= 0 ? 1 : std::clamp(a->time / a->seconds, 0.0f, 1.0f);
    float p = EaseForKind(a->kind, t);
    // For a move, a and b are the x and y of the full displacement; otherwise they are the start
    // and end scale. From 0.5 to 1 at p = 0.5 the scale is 0.75.
    if (IsMoveKind(a->kind)) return {a->a * p, a->b * p};
    *scale = a->a + (a->b - a->a) * p;
    return {};
}

// pf is the frame the parent gives its children, not the parent's own frame: the two differ under
// a scrolled slide.
Xform UIHost::FrameOf(const Element* e, const Xform& pf) const {
    Xform f = pf;
    if (const auto* c = e->as<CameraData>()) {
        float zoom = world_zoom_;
        // Distance from the world's view point is zoomed. With world_x 100, x 20, world_x_ 90 and
        // zoom 2, the element lands 60 units from pf.x at scale 1.
        f.x = pf.x + pf.s * ((c->world_x + e->x_ - world_x_) * zoom);
        f.y = pf.y + pf.s * ((c->world_y + e->y_ - world_y_) * zoom);
        // ignore_scale keeps the size fixed, while the position above still follows the zoom.
        f.s = pf.s * (c->ignore_scale ? 1 : zoom);
        return f;
    }
    float x = e->x_, y = e->y_;
    if (e->kind_ == ElementKind::RotateChild && e->parent_) {
        if (const auto* ring = e->parent_->as<RotateData>()) {
            int index = 0;
            // The place on the ring is the number of RotateChild siblings before this one. Hidden
            // ones count too, so hiding a child leaves no neighbour shifted.
            for (const Element* s = e->parent_->first_child_; s && s != e; s = s->next_sibling_)
                index += s->kind_ == ElementKind::RotateChild;
            // With base 90, step 30 and no turn, the third child (index 2) sits at 30 degrees.
            float angle = (ring->base - index * ring->step + ring->angle) * kRadiansPerDegree;
            x += ring->radius * std::cos(angle);
            y += ring->radius * std::sin(angle);
        }
    }
    f.x = pf.x + pf.s * x;
    f.y = pf.y + pf.s * y;
    if (e->kind_ == ElementKind::Action) {
        float scale;
        Vec2 d = ActionEffect(e, &scale);
        // The displacement uses the parent's scale only; the action's own scale, applied last,
        // affects its size and its children. ActionOffset keeps the same order.
        f.x += pf.s * d.x;
        f.y += pf.s * d.y;
        f.s *= scale;
    }
    return f;
}

// Scrolling moves only the children: the slide's own frame stays put, and its offset, in local
// units, is scaled by own.s.
Xform UIHost::ChildrenFrame(const Element* e, const Xform& own) const {
    const auto* s = e->as<SlideData>();
    if (!s) return own;
    Xform f = own;
    const float offset = SlideOffset(e);
    if (s->direction == 0)
        f.x -= own.s * offset;
    else
        f.y += own.s * offset;
    return f;
}

// Recurses with ScreenTransform up to the root, whose parent frame is the default Xform, so each
// call walks the whole chain of ancestors.
Xform UIHost::ParentChildrenFrame(const Element* e) const {
    if (!e->parent_) return {};
    return ChildrenFrame(e->parent_, ScreenTransform(e->parent_));
}

Xform UIHost::ScreenTransform(const Element* e) const {
    if (!e || e->is_null()) return {};
    return FrameOf(e, ParentChildrenFrame(e));
}

// The view rectangle is in the parent's coordinates, so callers pass pf and the slide's own x_ and
// y_ do not move it.
Rect UIHost::SlideView(const Element* slide, const Xform& pf) const {
    const auto* s = slide->as<SlideData>();
    if (!s || !s->has_rect) return kEverywhere;
    return pf.apply(Rect::Centered(s->rect_x, s->rect_y, s->rect_w, s->rect_h));
}

Rect UIHost::LocalBounds(const Element* e) const {
    if (!e) return {};
    switch (e->kind_) {
    case ElementKind::Image:
    case ElementKind::ImageGage:
    case ElementKind::ImageSlideGage:
    case ElementKind::Animation: {
        const auto& image = *e->Data<ImageData>();
        // An animation that was never started has no bounds; once played it keeps them, even after
        // it ends.
        if (e->kind_ == ElementKind::Animation && !image.played) return {};
        FrameInfo frame = sheets_.Frame(SheetName(image.sheet), image.frame);
        return Rect::Centered(0, 0, frame.w, frame.h);
    }
    case ElementKind::Text: {
        const auto& t = *e->Data<TextData>();
        float w = t.box_w, h = t.box_h;
        // Each missing box side is estimated by itself from the text. "ab\ncde" at size 20 has two
        // lines, the longest of 3 characters, giving 33 by 52.
        if (w <= 0 || h <= 0) {
            size_t lines = 1, longest = 0, current = 0;
            for (size_t i = 0; i < t.text.size();) {
                size_t next = t.text.find('\n', i);
                if (next == std::string::npos) next = t.text.size();
                current = Utf8Length(t.text.substr(i, next - i));
                longest = std::max(longest, current);
                // A newline at the very end still adds a line to the height.
                if (next < t.text.size()) ++lines;
                i = next + 1;
            }
            if (w <= 0) w = std::max(1.0f, 0.55f * t.size * static_cast<float>(longest));
            if (h <= 0) h = 1.3f * t.size * static_cast<float>(lines);
        }
        float x0 = t.pos_h == 0 ? 0 : t.pos_h == 2 ? -w : -w / 2;
        float y0 = t.pos_v == 1 ? -h : t.pos_v == 2 ? 0 : -h / 2;
        return {x0, y0, x0 + w, y0 + h};
    }
    case ElementKind::NumberFont: {
        const auto& n = *e->Data<NumberData>();
        float h = 28.0f * n.scale / 100;
        // The width follows the printed characters, a minus sign included: three characters at
        // scale 100 give h = 28 and w = 52.08.
        float w = 0.62f * h * static_cast<float>(std::to_string(n.number).size());
        // Here 0 puts the right edge at the origin, whereas 0 in a text's pos_h puts the left edge
        // there.
        float x0 = n.align == 0 ? -w : n.align == 1 ? 0 : -w / 2;
        return {x0, -h / 2, x0 + w, h / 2};
    }
    case ElementKind::EventBox: {
        const auto& b = *e->Data<BoxData>();
        return Rect::Centered(0, 0, b.w, b.h);
    }
    case ElementKind::UserRender: return Rect::Centered(0, 0, kUserRenderW, kUserRenderH);
    default: return {};
    }
}

// Unites the element's own bounds with those of its visible descendants. A hidden element drops
// its whole subtree, and a slide's view cuts its children but not the slide's own bounds.
Rect UIHost::DrawnAreaIn(const Element* e, const Xform& pf) const {
    if (!e->visible_) return {};
    Xform f = FrameOf(e, pf);
    Rect r = f.apply(LocalBounds(e));
    Xform cf = ChildrenFrame(e, f);
    Rect view = IsSlideKind(e->kind_) ? SlideView(e, pf) : kEverywhere;
    for (const Element* c = e->first_child_; c; c = c->next_sibling_) {
        Rect child = DrawnAreaIn(c, cf);
        if (view.x0 > -kHuge) child = child.intersected(view);
        if (!child.empty()) r = r.united(child);
    }
    return r;
}

Rect UIHost::DrawnArea(const Element* e) const {
    if (!e || e->is_null()) return {};
    return DrawnAreaIn(e, ParentChildrenFrame(e));
}

// Click elements, checks and back frames take touches where their children draw; a slide in its view area,
// and only once it has one; a slide gauge on its image and its pieces (the knob and its track's area).
// Nothing else takes one: a ring neither, so a touch between its buttons reaches what lies beneath, while a
// drag that starts on one of them turns it.
Rect UIHost::HitAreaIn(const Element* e, const Xform& pf, const Xform& f) const {
    switch (e->kind_) {
    case ElementKind::Click:
    case ElementKind::Check:
    case ElementKind::BackFrame: {
        Rect r;
        for (const Element* c = e->first_child_; c; c = c->next_sibling_) r = r.united(DrawnAreaIn(c, f));
        return r;
    }
    case ElementKind::Slide:
    // has_rect is tested first because SlideView answers kEverywhere without one, and the slide
    // would then take touches all over the screen.
    case ElementKind::SlideEx: return e->as<SlideData>()->has_rect ? SlideView(e, pf) : Rect{};
    case ElementKind::ImageSlideGage: {
        Rect r = f.apply(LocalBounds(e));
        for (const Element* c = e->first_child_; c; c = c->next_sibling_) {
            // SlideView does not look at visible_, so without this test a hidden track would still
            // add its view area.
            if (!c->visible_) continue;
            r = r.united(DrawnAreaIn(c, f));
            if (IsSlideKind(c->kind_) && c->as<SlideData>()->has_rect) r = r.united(SlideView(c, f));
        }
        return r;
    }
    default: return {};
    }
}

bool UIHost::TakesTouchAt(const Element* e, const Xform& pf, const Xform& f, Vec2 p) const {
    switch (e->kind_) {
    case ElementKind::BackFrame: // between its pieces a touch passes through
        // Tests the pieces one by one instead of their union: with pieces at x 0 to 10 and 90 to
        // 100, a touch at 50 lies inside HitAreaIn's rectangle but is not taken.
        for (const Element* c = e->first_child_; c; c = c->next_sibling_)
            if (DrawnAreaIn(c, f).contains(p)) return true;
        return false;
    default: return HitAreaIn(e, pf, f).contains(p);
    }
}

Rect UIHost::HitArea(const Element* e) const {
    if (!e || e->is_null()) return {};
    Xform pf = ParentChildrenFrame(e);
    return HitAreaIn(e, pf, FrameOf(e, pf));
}

Rect UIHost::ClipArea(const Element* e) const {
    Rect clip = Rect::Centered(0, 0, screen_w_, screen_h_);
    if (!e || e->is_null()) return clip;
    // Starts at the parent, so a slide is not cut by its own view; nested slides narrow the area
    // further.
    for (const Element* up = e->parent_; up; up = up->parent_)
        if (IsSlideKind(up->kind_) && up->as<SlideData>()->has_rect)
            clip = clip.intersected(SlideView(up, ParentChildrenFrame(up)));
    return clip;
}

// Multiplies only the action scales of the element and its ancestors; camera zoom is left out. Two
// nested scales of 0.5 give 0.25.
float UIHost::EffectiveScale(const Element* e) const {
    float s = 1;
    for (const Element* up = e; up && !up->is_null(); up = up->parent_) {
        float scale;
        ActionEffect(up, &scale);
        s *= scale;
    }
    return s;
}

Vec2 UIHost::ActionOffset(const Element* e) const {
    if (!e || e->is_null()) return {};
    // From the root down: each action's displacement, scaled by the actions above it.
    const Element* path[64];
    size_t n = 0;
    // Filled from the element upwards and read backwards below, so the outermost action comes
    // first. The bound keeps the walk inside the array.
    for (const Element* up = e; up && n < 64; up = up->parent_) path[n++] = up;
    Vec2 offset;
    float s = 1;
    while (n-- > 0) {
        float scale;
        Vec2 d = ActionEffect(path[n], &scale);
        // Under a parent action scaled to 0.5, a move of 100 counts as 50.
        offset.x += s * d.x;
        offset.y += s * d.y;
        s *= scale;
    }
    return offset;
}

// Index of the topmost covering panel, below which no panel is shown; 0 when none covers. Each tag
// in stack_ must resolve in FindPanel, as the result is dereferenced directly.
int UIHost::DrawStart() const {
    for (size_t i = stack_.size(); i-- > 0;)
        if (FindPanel(stack_[i])->covers) return static_cast<int>(i);
    return 0;
}

// DrawStart cannot answer this, since it returns 0 both when no panel covers and when the bottom
// one does.
bool UIHost::WorldDrawn() const {
    for (int tag : stack_)
        if (FindPanel(tag)->covers) return false;
    return true;
}

bool UIHost::IsShown(const Element* e) const {
    if (!e || e->is_null() || !e->panel_ || !e->indexed_ || !e->panel_->stacked) return false;
    auto at = std::find(stack_.begin(), stack_.end(), e->panel_->tag);
    if (at - stack_.begin() < DrawStart()) return false;
    // One hidden ancestor is enough to hide the element.
    for (const Element* up = e; up; up = up->parent_)
        if (!up->visible_) return false;
    if (const auto* a = e->as<ImageData>(); a && e->kind_ == ElementKind::Animation && !a->played)
        return false;
    // An action that has shrunk the element or an ancestor to kMinScale or less hides it, though
    // visible_ is still set.
    return EffectiveScale(e) > kMinScale;
}

// A slide gauge holding a track shows its track's page; the track, the page its value scrolls it to.
int UIHost::SlidePage(const Element* e) const {
    if (!e) return 0;
    if (const Element* track = GaugeTrack(e)) return SlidePage(track);
    if (const auto* s = e->as<SlideData>()) {
        // Only a gauge's track goes on to derive its page from the offset; other slides return the
        // stored one.
        if (!e->parent_ || GaugeTrack(e->parent_) != e) return s->page;
        const float spacing = SlideSpacing(e);
        // An offset of 250 with spacing 100 rounds to page 3, then is held to the last page. Zero
        // spacing gives page 0 and avoids the division.
        return spacing > 0
                   ? std::clamp(static_cast<int>(std::lround(SlideOffset(e) / spacing)), 0, SlideLastPage(e))
                   : 0;
    }
    if (const auto* g = e->as<ImageData>()) return g->page;
    return 0;
}

std::optional<Vec2> UIHost::TapPoint(const Element* e) const {
    if (!IsShown(e)) return std::nullopt;
    Rect area = HitArea(e);
    // Elements that take no touch themselves, such as a plain image, fall back to where they draw.
    if (area.empty()) area = DrawnArea(e);
    // Clipping comes before the centre is taken, so the point lies in the visible part: x 80 to
    // 120 cut at 100 gives 90. Fully scrolled out or off screen, there is no point.
    Rect r = area.intersected(ClipArea(e));
    if (r.empty()) return std::nullopt;
    return Vec2{r.cx(), r.cy()};
}

} // namespace reef
