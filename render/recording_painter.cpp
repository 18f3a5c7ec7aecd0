/*
 * Records painting calls as a flat list while following the state they act on: transform, clip,
 * open groups and current path. Add stores a call with its numbers and text; path calls then widen
 * a box in surface pixels and extend the path's digest, and painting calls hand their operation to
 * Paint, which bounds it by the clip and joins path, transform and clip into its digest. Reset
 * starts a new recording. Replay sends one operation to another painter, and since saves,
 * transforms and paths work through the calls that follow them, order matters there.
 */
#include "render/recording_painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace reef::render {

namespace {

constexpr size_t kMaxDepth = 64; // as the drawing backend: deeper saves and groups are refused

// One step of a running hash, in which the order of the words matters. Multiplying carries bits
// only upwards, so the shifted copy brings the high ones back down.
uint64_t Mix(uint64_t h, uint64_t word) {
    return (h ^ word) * 0x100000001B3ull + (h >> 29);
}
// Hashes the exact bits, so 0.0 and -0.0 count as different. Callers cast integers to uint64_t,
// because a plain int would fit this overload and the one above equally well.
uint64_t Mix(uint64_t h, double v) {
    return Mix(h, std::bit_cast<uint64_t>(v));
}
uint64_t Mix(uint64_t h, const Color& c) {
    return Mix(Mix(Mix(Mix(h, c.r), c.g), c.b), c.a);
}
uint64_t Mix(uint64_t h, const Affine& m) {
    return Mix(Mix(Mix(Mix(Mix(Mix(h, m.a), m.b), m.c), m.d), m.e), m.f);
}

// An empty box adds nothing. Without the two tests, {} joined with {10, 10, 20, 20} would stretch
// to the origin and give {0, 0, 20, 20}.
PixelBox United(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// Boxes that do not meet come out crossed, with x1 below x0, and are turned into the plain empty
// box.
PixelBox Intersected(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelBox{} : r;
}
PixelBox Grown(const PixelBox& b, double m) {
    return b.empty() ? b : PixelBox{b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
}
// How much lengths grow, from how much areas grow: Scale(3, 3) has determinant 9 and gives 3, and
// a rotation gives 1. The absolute value lets a mirrored transform through the square root.
double ScaleOf(const Affine& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

} // namespace

void RecordingPainter::Reset(const PixelBox& clip) {
    ops_.clear();
    gradients_.clear();
    strings_.clear();
    states_.clear();
    // The base state must be in place before BeginPath runs: Add calls Reset while states_ is
    // empty, so the two would otherwise call each other without end. Restore and EndGroup never
    // pop this state.
    states_.push_back(State{Affine{}, clip, 0, false, {}});
    refused_ = 0;
    BeginPath();
    ops_.clear(); // the path begun above is the surface's own
}

// The first call on a fresh recorder sets up the base state here. The reference returned holds
// only until the next Add, which may move the storage of ops_.
PaintOp& RecordingPainter::Add(PaintOp::Kind kind, std::initializer_list<double> v, std::string_view text) {
    if (states_.empty()) Reset();
    PaintOp& op = ops_.emplace_back();
    op.kind = kind;
    std::copy_n(v.begin(), std::min(v.size(), op.v.size()), op.v.begin());
    op.text = uint32_t(strings_.size());
    op.text_size = uint32_t(text.size());
    strings_.append(text);
    // The digest takes in all eight slots of v, the unused ones being 0, and the text itself but
    // not its offset, so the same call matches wherever its text landed in the store. std::hash is
    // only sure to repeat within one run of the program, so digests are not for keeping on disk.
    uint64_t d = Mix(0xcbf29ce484222325ull, uint64_t(kind));
    for (double x : op.v) d = Mix(d, x);
    d = Mix(d, uint64_t(std::hash<std::string_view>()(text)));
    op.digest = d;
    return op;
}

// A painting operation: where it can fall within its clip, and its digest joined with what it is drawn
// from. What a group draws falls, at its end, where the group is laid.
PaintOp& RecordingPainter::Paint(PaintOp& op, PixelBox reach) {
    // The caller must have set colour, stroke, frame and handle by now, since they are hashed
    // below; a field set after Paint would change without the digest showing it.
    const State& s = states_.back();
    op.paints = true;
    op.reach = Intersected(reach, s.clip);
    uint64_t d = Mix(op.digest, path_digest_);
    d = Mix(Mix(d, s.ctm), s.clip_digest);
    d = Mix(Mix(d, op.color), uint64_t(op.frame));
    const StrokeStyle& k = op.stroke;
    d = Mix(Mix(Mix(Mix(d, k.width), uint64_t(k.join) << 8 | uint64_t(k.cap)), k.dash_on), k.dash_off);
    // The handle counts by its address, so equal content behind another handle is taken as
    // changed.
    d = Mix(Mix(d, uint64_t(reinterpret_cast<uintptr_t>(op.handle))), uint64_t(states_.size()));
    op.digest = d;
    // All open groups are widened, not just the innermost, because what an inner group shows also
    // shows in those around it.
    for (State& open : states_)
        if (open.group) open.group_reach = United(open.group_reach, op.reach);
    return op;
}

// All four corners are transformed, since a rotation can make any of them the outermost: a 10 x 10
// square turned by 45 degrees needs a box about 14.14 a side. Taking minima and maxima also sorts
// out negative widths and heights.
PixelBox RecordingPainter::DeviceBox(double x, double y, double w, double h) const {
    const Affine& m = states_.back().ctm;
    PixelBox b{1e300, 1e300, -1e300, -1e300};
    for (double cx : {x, x + w})
        for (double cy : {y, y + h}) {
            double dx = m.X(cx, cy), dy = m.Y(cx, cy);
            b.x0 = std::min(b.x0, dx), b.y0 = std::min(b.y0, dy);
            b.x1 = std::max(b.x1, dx), b.y1 = std::max(b.y1, dy);
        }
    return b;
}

void RecordingPainter::IncludeBox(double x, double y, double w, double h) {
    PixelBox b = DeviceBox(x, y, w, h);
    // Joined by hand and not with United, which skips boxes without area: MoveTo(10, 10) and
    // LineTo(50, 40) each include a single point, yet together they must give {10, 10, 50, 40}.
    path_ = path_empty_ ? b
                        : PixelBox{std::min(path_.x0, b.x0), std::min(path_.y0, b.y0),
                                   std::max(path_.x1, b.x1), std::max(path_.y1, b.y1)};
    path_empty_ = false;
    // The last operation is the path call being included, so callers Add first. The transform is
    // hashed with it because each piece of a path is placed by the transform in force when it is
    // added, not by the one at the fill.
    const PaintOp& op = ops_.back();
    path_digest_ = Mix(Mix(path_digest_, op.digest), states_.back().ctm);
}

void RecordingPainter::Include(double x, double y) {
    IncludeBox(x, y, 0, 0);
}

// The base state plus 64 opened ones are accepted; the 65th is only counted in refused_. While
// that count is above zero every further opening is refused as well, so that the next closings
// cancel refused openings first and the accepted ones still pair up.
bool RecordingPainter::Push(bool group) {
    if (states_.size() > kMaxDepth || refused_ > 0) {
        ++refused_;
        return false;
    }
    // The new state starts as a copy, so transform and clip carry on inside. The path is not part
    // of State, and saving or restoring leaves it alone.
    State s = states_.back();
    s.group = group;
    s.group_reach = {};
    states_.push_back(s);
    return true;
}

void RecordingPainter::Save() {
    Add(PaintOp::Kind::Save);
    Push(false);
}
// The operation is recorded even when there is nothing to undo. A group on top, or the base state
// alone, stays where it is.
void RecordingPainter::Restore() {
    Add(PaintOp::Kind::Restore);
    if (refused_ > 0) {
        --refused_;
        return;
    }
    if (states_.size() > 1 && !states_.back().group) states_.pop_back();
}
void RecordingPainter::BeginGroup() {
    Add(PaintOp::Kind::BeginGroup);
    Push(true);
}
void RecordingPainter::EndGroup(double alpha) {
    PaintOp& op = Add(PaintOp::Kind::EndGroup, {alpha});
    if (refused_ > 0) {
        --refused_;
        return;
    }
    if (states_.size() <= 1 || !states_.back().group) return;
    // The reach is taken before the pop and painted after it, so that the finished group is
    // bounded by the outer clip, hashed with the outer state and added to the groups still open
    // around it.
    PixelBox reach = states_.back().group_reach;
    states_.pop_back();
    Paint(op, reach);
}

// Each turn lowers Depth by exactly one, either a refused opening or a state, so the loop ends.
// The closings are recorded like any others, which keeps a replay balanced too.
void RecordingPainter::RestoreTo(int depth) {
    while (Depth() > std::max(0, depth)) {
        if (refused_ == 0 && states_.back().group)
            EndGroup(1);
        else
            Restore();
    }
}

void RecordingPainter::Translate(double dx, double dy) {
    Add(PaintOp::Kind::Translate, {dx, dy});
    Affine& m = states_.back().ctm;
    m = m * Affine{1, 0, 0, 1, dx, dy};
}
void RecordingPainter::Scale(double sx, double sy) {
    Add(PaintOp::Kind::Scale, {sx, sy});
    // The call is recorded as given, but the tracked transform stays as it was: a factor of zero
    // would flatten every later box and could not be undone by another scale.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
    Affine& m = states_.back().ctm;
    m = m * Affine{sx, 0, 0, sy, 0, 0};
}
void RecordingPainter::Rotate(double radians) {
    Add(PaintOp::Kind::Rotate, {radians});
    double c = std::cos(radians), s = std::sin(radians);
    Affine& m = states_.back().ctm;
    m = m * Affine{c, s, -s, c, 0, 0};
}
void RecordingPainter::Transform(const Affine& t) {
    Add(PaintOp::Kind::Transform, {t.a, t.b, t.c, t.d, t.e, t.f});
    // The same rule for a matrix with determinant zero, which squeezes the plane onto a line or a
    // point.
    if (t.a * t.d - t.b * t.c == 0) return;
    Affine& m = states_.back().ctm;
    m = m * t;
}

void RecordingPainter::BeginPath() {
    Add(PaintOp::Kind::BeginPath);
    path_ = {};
    path_empty_ = path_rects_ = true;
    // A fixed start, so that the same path gets the same digest whatever was painted before it.
    path_digest_ = 0x84222325cbf29ce4ull;
}
void RecordingPainter::MoveTo(double x, double y) {
    Add(PaintOp::Kind::MoveTo, {x, y});
    Include(x, y);
    path_rects_ = false;
}
void RecordingPainter::LineTo(double x, double y) {
    Add(PaintOp::Kind::LineTo, {x, y});
    Include(x, y);
    path_rects_ = false;
}
void RecordingPainter::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    Add(PaintOp::Kind::CurveTo, {c1x, c1y, c2x, c2y, x, y});
    // A Bézier curve lies within the hull of its points.
    double x0 = std::min({c1x, c2x, x}), y0 = std::min({c1y, c2y, y});
    // The curve's starting point needs no including here, as the path calls before it have already
    // covered it.
    IncludeBox(x0, y0, std::max({c1x, c2x, x}) - x0, std::max({c1y, c2y, y}) - y0);
    path_rects_ = false;
}
void RecordingPainter::Arc(double cx, double cy, double r, double from, double to) {
    Add(PaintOp::Kind::Arc, {cx, cy, r, from, to});
    r = std::max(0.0, r);
    // The box of the full circle, whatever the angles: a quarter arc of radius 10 still gets 20 x
    // 20. The angles do count in the digest. Only the box uses the clamped radius; the recorded
    // one is as given.
    IncludeBox(cx - r, cy - r, 2 * r, 2 * r);
    path_rects_ = false;
}
void RecordingPainter::ClosePath() {
    Add(PaintOp::Kind::ClosePath);
    // Closing adds no area to the box, but it adds a side to a stroke, so the digest has to
    // change.
    path_digest_ = Mix(path_digest_, uint64_t(PaintOp::Kind::ClosePath));
}
void RecordingPainter::Rect(double x, double y, double w, double h) {
    Add(PaintOp::Kind::Rect, {x, y, w, h});
    IncludeBox(x, y, w, h);
    const Affine& m = states_.back().ctm;
    // Even a quarter turn clears the flag, though the rectangle is still upright; that only gives
    // a mitred stroke a wider margin.
    if (m.b != 0 || m.c != 0) path_rects_ = false;
}
void RecordingPainter::RoundRect(double x, double y, double w, double h, double r) {
    Add(PaintOp::Kind::RoundRect, {x, y, w, h, r});
    IncludeBox(x, y, w, h);
    path_rects_ = false;
}
void RecordingPainter::Ellipse(double cx, double cy, double rx, double ry) {
    Add(PaintOp::Kind::Ellipse, {cx, cy, rx, ry});
    if (rx > 0 && ry > 0) IncludeBox(cx - rx, cy - ry, 2 * rx, 2 * ry);
    path_rects_ = false;
}
void RecordingPainter::Circle(double cx, double cy, double r) {
    Add(PaintOp::Kind::Circle, {cx, cy, r});
    r = std::max(0.0, r);
    IncludeBox(cx - r, cy - r, 2 * r, 2 * r);
    path_rects_ = false;
}

void RecordingPainter::Fill(Color c) {
    PaintOp& op = Add(PaintOp::Kind::FillColor);
    op.color = c;
    // With no path the reach is empty, and the operation still counts as painting. The extra pixel
    // takes in edge pixels that the shape covers in part.
    Paint(op, Grown(path_empty_ ? PixelBox{} : path_, 1));
}
void RecordingPainter::Fill(const Gradient& g) {
    PaintOp& op = Add(PaintOp::Kind::FillGradient);
    op.gradient = uint32_t(gradients_.size());
    gradients_.push_back(g);
    // Paint does not look at the gradient index, so the gradient's geometry and stops are hashed
    // here; otherwise a changed stop colour would pass unnoticed.
    uint64_t d = Mix(Mix(Mix(op.digest, uint64_t(g.kind)), g.x0), g.y0);
    d = Mix(Mix(Mix(Mix(d, g.r0), g.x1), g.y1), g.r1);
    for (int i = 0; i < g.count; ++i) d = Mix(Mix(d, g.stops[size_t(i)].at), g.stops[size_t(i)].color);
    op.digest = Mix(d, uint64_t(g.count));
    Paint(op, Grown(path_empty_ ? PixelBox{} : path_, 1));
}
void RecordingPainter::Stroke(Color c, const StrokeStyle& style) {
    PaintOp& op = Add(PaintOp::Kind::Stroke);
    op.color = c, op.stroke = style;
    if (!(style.width > 0) || path_empty_) {
        Paint(op, {});
        return;
    }
    // Half the line beyond the path; a mitred corner of a turned path up to the backend's miter limit (10).
    double half = style.width * ScaleOf(states_.back().ctm) / 2;
    bool mitred = style.join == LineJoin::Miter && !path_rects_;
    // With a width of 4 at scale 1, half is 2, and the margin is 2 * 10 + 1 = 21 for mitred
    // corners, 2 * 1.5 + 1 = 4 for square caps and 3 otherwise. Upright rectangles do without the
    // factor 10, since a right-angled mitre goes no further than half the width along each axis.
    Paint(op, Grown(path_, half * (mitred ? 10 : style.cap == LineCap::Square ? 1.5 : 1) + 1));
}
void RecordingPainter::Clip() {
    PaintOp& op = Add(PaintOp::Kind::Clip);
    State& s = states_.back();
    s.clip = Intersected(s.clip, path_empty_ ? PixelBox{} : Grown(path_, 1));
    // The box is only a bound, so the digest carries the clip's real shape. Mixing in the previous
    // value chains nested clips, and popping the state brings back both.
    s.clip_digest = Mix(Mix(s.clip_digest, path_digest_), op.digest);
}
void RecordingPainter::Clear(Color c) {
    PaintOp& op = Add(PaintOp::Kind::Clear);
    op.color = c;
    Paint(op, states_.back().clip);
}

void RecordingPainter::Image(const ImageRef& image, double sx, double sy, double sw, double sh, double dx,
                             double dy, double dw, double dh) {
    PaintOp& op = Add(PaintOp::Kind::Image, {sx, sy, sw, sh, dx, dy, dw, dh}, image.path);
    op.handle = image.handle;
    // Only the destination decides the reach; the source rectangle and the path count through the
    // digest.
    Paint(op, Grown(DeviceBox(dx, dy, dw, dh), 1));
}

void RecordingPainter::Frame(std::string_view sheet, int frame, double cx, double cy, double scale) {
    PaintOp& op = Add(PaintOp::Kind::Frame, {cx, cy, scale}, sheet);
    op.frame = frame;
    double w = 0, h = 0;
    if (!(scale > 0)) {
        Paint(op, {});
        return;
    }
    // Without a known size the frame may fall anywhere, so the whole clip is taken.
    if (!frame_size_ || !frame_size_(sheet, frame, &w, &h)) {
        Paint(op, states_.back().clip);
        return;
    }
    double px = scale * ScaleOf(states_.back().ctm);
    // A 32 x 16 frame at scale 2 centred on (100, 100), with no transform, covers x 68 to 132 and
    // y 84 to 116, and then grows by 2 + 2 * frame_margin_ pixels.
    Paint(op, Grown(DeviceBox(cx - w * scale / 2, cy - h * scale / 2, w * scale, h * scale),
                    2 + frame_margin_ * px));
}

// A run is drawn at its own size, wherever the transform puts its corner (and however it turns it).
void RecordingPainter::ShowRun(const TextRun& run, double x, double y, Color c) {
    PaintOp& op = Add(PaintOp::Kind::ShowRun,
                      {x, y, run.w, run.h, run.ink_x, run.ink_y, run.ink_w, run.ink_h}, run.text);
    op.handle = run.layout, op.color = c;
    const Affine& m = states_.back().ctm;
    double px = m.X(x, y), py = m.Y(x, y);
    double reach = std::max({std::fabs(run.w), std::fabs(run.h), std::fabs(run.ink_x) + std::fabs(run.ink_w),
                             std::fabs(run.ink_y) + std::fabs(run.ink_h)});
    Paint(op, Grown(PixelBox{px - reach, py - reach, px + reach, py + reach}, 2));
}
void RecordingPainter::RunPath(const TextRun& run, double x, double y) {
    PaintOp& op = Add(PaintOp::Kind::RunPath,
                      {x, y, run.w, run.h, run.ink_x, run.ink_y, run.ink_w, run.ink_h}, run.text);
    op.handle = run.layout;
    const Affine& m = states_.back().ctm;
    double px = m.X(x, y), py = m.Y(x, y);
    double reach = std::max({std::fabs(run.w), std::fabs(run.h), std::fabs(run.ink_x) + std::fabs(run.ink_w),
                             std::fabs(run.ink_y) + std::fabs(run.ink_h)});
    path_ =
        United(path_empty_ ? PixelBox{} : path_, PixelBox{px - reach, py - reach, px + reach, py + reach});
    path_empty_ = path_rects_ = false;
    // A run's outline joins the path without going through Paint, so its handle is mixed in here;
    // the digest from Add covers only the numbers and the text.
    path_digest_ =
        Mix(Mix(Mix(path_digest_, op.digest), m), uint64_t(reinterpret_cast<uintptr_t>(op.handle)));
}

void RecordingPainter::Text(std::string_view text, double x, double y, double size, Color c) {
    PaintOp& op = Add(PaintOp::Kind::Text, {x, y, size}, text);
    op.color = c;
    if (text.empty() || !(size > 0)) {
        Paint(op, {});
        return;
    }
    // Measured without laying it out: no glyph of the font is wider than its size, nor a line taller than
    // one and a half.
    double lines = 1 + double(std::count(text.begin(), text.end(), '\n'));
    // "Go" at size 10 gets a box of (2 + 2) * 10 = 40 by (1.5 + 1) * 10 = 25 around its centre.
    // The length is in bytes and runs over all lines together, so a text of several lines gets a
    // wider box than it needs.
    double w = (double(text.size()) + 2) * size, h = (lines * 1.5 + 1) * size;
    Paint(op, Grown(DeviceBox(x - w / 2, y - h / 2, w, h), 2));
}

// The slots of v are read in the order the recording call listed them. Text goes out as a view
// into strings_, good only until the recording grows or is reset.
void RecordingPainter::Replay(size_t index, Painter& to) const {
    const PaintOp& op = ops_[index];
    const auto& v = op.v;
    switch (op.kind) {
    case PaintOp::Kind::Save: to.Save(); break;
    case PaintOp::Kind::Restore: to.Restore(); break;
    case PaintOp::Kind::Translate: to.Translate(v[0], v[1]); break;
    case PaintOp::Kind::Scale: to.Scale(v[0], v[1]); break;
    case PaintOp::Kind::Rotate: to.Rotate(v[0]); break;
    case PaintOp::Kind::Transform: to.Transform(Affine{v[0], v[1], v[2], v[3], v[4], v[5]}); break;
    case PaintOp::Kind::BeginPath: to.BeginPath(); break;
    case PaintOp::Kind::MoveTo: to.MoveTo(v[0], v[1]); break;
    case PaintOp::Kind::LineTo: to.LineTo(v[0], v[1]); break;
    case PaintOp::Kind::CurveTo: to.CurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case PaintOp::Kind::Arc: to.Arc(v[0], v[1], v[2], v[3], v[4]); break;
    case PaintOp::Kind::ClosePath: to.ClosePath(); break;
    case PaintOp::Kind::Rect: to.Rect(v[0], v[1], v[2], v[3]); break;
    case PaintOp::Kind::RoundRect: to.RoundRect(v[0], v[1], v[2], v[3], v[4]); break;
    case PaintOp::Kind::Ellipse: to.Ellipse(v[0], v[1], v[2], v[3]); break;
    case PaintOp::Kind::Circle: to.Circle(v[0], v[1], v[2]); break;
    case PaintOp::Kind::FillColor: to.Fill(op.color); break;
    case PaintOp::Kind::FillGradient: to.Fill(gradients_[op.gradient]); break;
    case PaintOp::Kind::Stroke: to.Stroke(op.color, op.stroke); break;
    case PaintOp::Kind::Clip: to.Clip(); break;
    case PaintOp::Kind::Clear: to.Clear(op.color); break;
    case PaintOp::Kind::BeginGroup: to.BeginGroup(); break;
    case PaintOp::Kind::EndGroup: to.EndGroup(v[0]); break;
    case PaintOp::Kind::Image:
        to.Image(ImageRef{op.handle, TextOf(op)}, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case PaintOp::Kind::Frame: to.Frame(TextOf(op), op.frame, v[0], v[1], v[2]); break;
    case PaintOp::Kind::ShowRun:
    case PaintOp::Kind::RunPath: {
        // Slots 0 and 1 hold the position, and 2 to 7 the run's size and ink box.
        TextRun run{op.handle, TextOf(op), v[2], v[3], v[4], v[5], v[6], v[7]};
        if (op.kind == PaintOp::Kind::ShowRun)
            to.ShowRun(run, v[0], v[1], op.color);
        else
            to.RunPath(run, v[0], v[1]);
        break;
    }
    case PaintOp::Kind::Text: to.Text(TextOf(op), v[0], v[1], v[2], op.color); break;
    }
}

// Only answers a question and records nothing. The negated comparison also sends a NaN size to 0.
double RecordingPainter::TextWidth(std::string_view text, double size) {
    if (text.empty() || !(size > 0)) return 0;
    // Without a measure (no renderer behind it), a fair guess for a Latin text.
    return measure_ ? measure_(text, float(size)) : 0.6 * size * double(text.size());
}

} // namespace reef::render
