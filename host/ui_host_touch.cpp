// Touch routing: hit testing front to back, presses, drags of slides, rings and slide gauges, releases.
#include "host/host_codes.h"
#include "host/slide_measure.h"
#include "host/ui_host.h"

#include <cmath>

namespace reef {

namespace {

// The distance must exceed 8, so a finger moving exactly 8 points is still a tap.
constexpr float kDragThreshold = 8; // points a finger moves before a slide or ring takes the drag
constexpr float kFlickSpeed = 400;  // points per second that move a paged slide one page

// Code that holds a drag kind tells the two cases apart by asking for SlideData: when that is
// absent the element is a Rotate and its RotateData can be dereferenced.
bool IsDragKind(ElementKind k) {
    return IsSlideKind(k) || k == ElementKind::Rotate;
}

} // namespace

// The search starts at the parent, so it never returns `e` itself, and the nearest holder wins
// when drag kinds are nested. A null `e` gives null.
Element* UIHost::SlideHolding(Element* e) const {
    for (Element* up = e ? e->parent_ : nullptr; up; up = up->parent_)
        if (IsDragKind(up->kind_)) return up;
    return nullptr;
}

// Later children first, then the element itself, as the rules of TakesTouchAt say, within `clip`: the
// screen and the view area of every slide above.
Element* UIHost::HitInSubtree(Element* e, const Xform& pf, Vec2 p, const Rect& clip) {
    if (!e->visible_) return nullptr;
    Xform f = FrameOf(e, pf);
    // A check and a slide gauge are touched as a whole: a check's looks are its face, a gauge's knob and its
    // track are its pieces, not controls of their own.
    if (e->kind_ != ElementKind::Check && e->kind_ != ElementKind::ImageSlideGage) {
        const Rect inner = IsSlideKind(e->kind_) ? clip.intersected(SlideView(e, pf)) : clip;
        Xform cf = ChildrenFrame(e, f);
        for (Element* c = e->last_child_; c; c = c->prev_sibling_)
            if (Element* hit = HitInSubtree(c, cf, p, inner)) return hit;
    }
    return clip.contains(p) && TakesTouchAt(e, pf, f, p) ? e : nullptr;
}

// `world_ok` means something only when no element is returned: a hit leaves it true whatever
// panels are open.
UIHost::Hit UIHost::HitTest(Vec2 p, bool& world_ok) {
    world_ok = true;
    Rect screen = Rect::Centered(0, 0, screen_w_, screen_h_);
    int lowest = DrawStart();
    for (int i = static_cast<int>(stack_.size()) - 1; i >= lowest; --i) {
        Panel* panel = FindPanel(stack_[i]);
        if (Element* hit = HitInSubtree(panel->root, Xform{}, p, screen)) return {hit, panel};
        // A modal panel stops the search even where it was missed, so panels beneath it get
        // nothing.
        if (panel->modal) {
            if (!panel->pushed_by_view) world_ok = false;
            break;
        }
    }
    // This looks at the whole stack, including panels below `lowest` that were not hit tested.
    for (int tag : stack_) {
        const Panel* panel = FindPanel(tag);
        if (panel->popup || panel->covers) world_ok = false;
    }
    return {};
}

const Element* UIHost::ElementAt(Vec2 p, int* tag) const {
    bool world_ok = false;
    const Hit hit = const_cast<UIHost*>(this)->HitTest(p, world_ok); // a hit test only reads
    if (tag) *tag = hit.panel ? hit.panel->tag : 0;
    return hit.element;
}

namespace {

// Where along a slide gauge a touch lies, 0 to 100: along its image, or, when it holds a knob's track, along
// the track's travel centred on the gauge, so that the knob stays under the finger.
int GaugeValueAt(const UIHost& host, const Element* gauge, Vec2 p) {
    const Xform f = host.ScreenTransform(gauge);
    Rect r = f.apply(host.LocalBounds(gauge));
    if (const Element* track = GaugeTrack(gauge); track && SlideMaxOffset(track) > 0)
        r = Rect::Centered(f.x, f.y, SlideMaxOffset(track) * f.s, r.h());
    if (r.w() <= 0) return 0;
    return static_cast<int>(std::lround(std::clamp((p.x - r.x0) / r.w(), 0.0f, 1.0f) * 100));
}

} // namespace

void UIHost::TouchDown(Vec2 p) {
    press_ = Press{};
    press_.active = true;
    press_.start = press_.last = p;
    press_.last_time = clock_;
    bool world_ok = false;
    Hit hit = HitTest(p, world_ok);
    if (!hit.element) {
        if (world_ok) {
            press_.world = true;
            world_touches_.emplace_back(TouchPhase::Down, p);
        }
        return;
    }
    Element* e = hit.element;
    int tag = hit.panel->tag;
    press_.element = e;
    press_.tag = tag;
    // The slide is remembered even when a button inside it was touched, so a drag can begin on the
    // button.
    press_.slide = IsDragKind(e->kind_) ? e : SlideHolding(e);
    if (press_.slide) {
        if (const auto* s = press_.slide->as<SlideData>())
            press_.start_value = s->offset;
        else
            press_.start_value = press_.slide->Data<RotateData>()->angle;
    }
    switch (e->kind_) {
    case ElementKind::Click:
    case ElementKind::Check: Queue(tag, {kTouchDown, e->id_, 0}); break;
    case ElementKind::BackFrame: Queue(tag, {kBackFrameDown, e->id_, 0}); break;
    case ElementKind::ImageSlideGage: {
        e->SetGauge(GaugeValueAt(*this, e, p));
        Queue(tag, {kSlideGageDown, e->id_, e->Data<ImageData>()->gauge});
        break;
    }
    case ElementKind::Slide:
    case ElementKind::SlideEx: Queue(tag, {kSlideDown, e->id_, 0}); break;
    default: break;
    }
}

void UIHost::DragTo(Vec2 p) {
    Element* slide = press_.slide;
    if (auto* s = slide->as<SlideData>()) {
        // Content follows the finger: moving left, or up when the slide is vertical, raises the
        // offset. Dividing by the scale turns screen points into slide units, so 30 points left at
        // scale 0.5 add 60.
        float delta = s->direction == 0 ? -(p.x - press_.start.x) : (p.y - press_.start.y);
        float scale = ScreenTransform(slide).s;
        if (scale > 0) delta /= scale;
        float max = SlideMaxOffset(slide);
        float before = s->offset;
        s->offset = std::clamp(press_.start_value + delta, 0.0f, max);
        double dt = clock_ - press_.last_time;
        // Two moves at the same clock time keep the earlier velocity instead of dividing by zero.
        if (dt > 0) {
            press_.velocity = static_cast<float>((s->offset - before) / dt);
            press_.last_time = clock_;
        }
        return;
    }
    auto& ring = *slide->Data<RotateData>();
    Xform f = ScreenTransform(slide);
    float a0 = std::atan2(press_.start.y - f.y, press_.start.x - f.x);
    float a1 = std::atan2(p.y - f.y, p.x - f.x);
    // The angle difference can cross the ±180 seam, so it is brought back to the short way round:
    // from 170 to -170 degrees is -340, which becomes 20.
    float turn = (a1 - a0) / kRadiansPerDegree;
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    float angle = press_.start_value + turn;
    // The range is centred on zero: 90 allows -45 to 45. Zero or less leaves the ring free to
    // turn.
    if (ring.range > 0) angle = std::clamp(angle, -ring.range / 2, ring.range / 2);
    ring.angle = angle;
}

void UIHost::TouchMove(Vec2 p) {
    if (!press_.active) return;
    if (press_.world) world_touches_.emplace_back(TouchPhase::Move, p);
    Element* e = press_.element;
    // A gauge consumes the move here, so a slide around it never starts dragging from this press.
    if (e && e->kind_ == ElementKind::ImageSlideGage) {
        e->SetGauge(GaugeValueAt(*this, e, p));
        Queue(press_.tag, {kSlideGageMove, e->id_, e->Data<ImageData>()->gauge});
        press_.last = p;
        return;
    }
    if (press_.slide && !press_.dragging) {
        // A slide counts only movement along its own axis: (3, 20) on a horizontal one is 3 and
        // starts nothing. A ring counts distance in any direction.
        float moved;
        if (const auto* s = press_.slide->as<SlideData>())
            moved = s->direction == 0 ? std::fabs(p.x - press_.start.x) : std::fabs(p.y - press_.start.y);
        else
            moved = std::hypot(p.x - press_.start.x, p.y - press_.start.y);
        if (moved > kDragThreshold) {
            press_.dragging = true;
            if (auto* s = press_.slide->as<SlideData>()) {
                s->dragging = true;
                s->moving = false;
                s->velocity = 0;
                SetRunning(press_.slide, false);
                // The slide may have moved since the press, so the drag is measured again from the
                // present offset and finger position. Without this the content would jump by the
                // threshold distance or back to an old offset.
                press_.start_value = s->offset;
                press_.start = p;
            }
        }
    }
    if (press_.dragging) DragTo(p);
    press_.last = p;
}

void UIHost::SettleSlide(Element* slide, float velocity) {
    auto& s = *slide->Data<SlideData>();
    s.dragging = false;
    if (!s.paged && slide->kind_ == ElementKind::SlideEx) {
        s.velocity = velocity;
        s.moving = std::fabs(velocity) >= kRestSpeed;
        SetRunning(slide, s.moving);
        if (!s.moving) ReportLeadingCell(slide);
        return;
    }
    float spacing = SlideSpacing(slide);
    int from = s.page;
    int page = spacing > 0 ? static_cast<int>(std::lround(s.offset / spacing)) : 0;
    if (page == from && std::fabs(velocity) > kFlickSpeed) page += velocity > 0 ? 1 : -1;
    SetSlidePage(slide, page, true, true);
}

void UIHost::TouchUp(Vec2 p) {
    if (!press_.active) return;
    Press press = press_;
    press_ = Press{};
    if (press.world) world_touches_.emplace_back(TouchPhase::Up, p);
    if (press.dragging) {
        // A quiet finger at the end of a drag is no flick.
        float velocity = clock_ - press.last_time > 0.1 ? 0 : press.velocity;
        if (press.element && IsSlideKind(press.element->kind_))
            Queue(press.tag, {kSlideUp, press.element->id_, 0});
        if (press.slide->as<SlideData>()) SettleSlide(press.slide, velocity); // a page it reports comes after
        return;
    }
    Element* e = press.element;
    if (!e) return;
    Rect reach = HitArea(e).intersected(ClipArea(e));
    switch (e->kind_) {
    case ElementKind::Click:
        if (reach.contains(p)) Queue(press.tag, {kTouchUp, e->id_, 0});
        break;
    case ElementKind::Check: {
        if (!reach.contains(p)) break;
        auto& check = *e->Data<CheckData>();
        Element* control = e->parent_ && e->parent_->kind_ == ElementKind::TabControl ? e->parent_ : nullptr;
        if (control) {
            // A tab strip keeps exactly one tab on; touching the selected tab keeps it selected.
            int index = 0, i = 0;
            for (Element* c = control->first_child_; c; c = c->next_sibling_) {
                if (c->kind_ != ElementKind::Check) continue;
                if (c == e) index = i;
                ++i;
            }
            LocateTab(control, index);
            Queue(press.tag, {kCheckUp, e->id_, 1});
            Queue(press.tag, {kTabControlUp, control->id_, index});
        } else {
            SetCheckOn(check, !check.on);
            Queue(press.tag, {kCheckUp, e->id_, check.on ? 1 : 0});
        }
        break;
    }
    case ElementKind::BackFrame: Queue(press.tag, {kBackFrameUp, e->id_, 0}); break;
    case ElementKind::ImageSlideGage:
        e->SetGauge(GaugeValueAt(*this, e, p));
        Queue(press.tag, {kSlideGageUp, e->id_, e->Data<ImageData>()->gauge});
        break;
    case ElementKind::Slide:
    case ElementKind::SlideEx: Queue(press.tag, {kSlideUp, e->id_, 0}); break;
    default: break;
    }
}

void UIHost::Touch(TouchPhase phase, Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Messages queued by the handlers wait until `hold_` is lowered again, so draining starts only
    // once the press state is complete.
    ++hold_;
    switch (phase) {
    case TouchPhase::Down: TouchDown(p); break;
    case TouchPhase::Move: TouchMove(p); break;
    case TouchPhase::Up: TouchUp(p); break;
    }
    --hold_;
    DrainWhenIdle();
    // World touches that no view change dropped reach the game now.
    if (world_touches_.empty()) return;
    // The list is moved to a local first, so a game callback that leads to another touch cannot
    // change the list being walked. Without a game the touches are dropped.
    auto touches = std::move(world_touches_);
    world_touches_.clear();
    if (game_)
        for (const auto& [touch_phase, point] : touches) game_->OnWorldTouch(touch_phase, point);
}

} // namespace reef
