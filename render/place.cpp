// Placing the pieces of a frame: each image, text, number and user-render area resolved and placed in
// pixels. Each kind of piece is placed by one routine, which both its drawing (paint.cpp) and its shot (what
// the damage compares, and where its pixels can fall: frame_shot.cpp) follow. No drawing library here.
#include "host/slide_measure.h"
#include "render/layout_check.h"
#include "render/look.h"
#include "render/renderer_impl.h"

#include <algorithm>
#include <cmath>

namespace reef::render {

namespace {

constexpr float kNumberSize = 26;     // digits of a number font at scale 100, in points
constexpr double kHaloContrast = 3.5; // below this contrast ratio with what lies beneath, a text gets a halo

bool Light(Rgba c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 0.5 * 255;
}

} // namespace

Piece Renderer::Impl::Resolve(std::string_view sheet, int frame_index, bool animated, const ImageData* anim) {
    const SheetCatalogue::Shown shown =
        host->Sheets().FrameShown(sheet, frame_index, animated, anim && anim->playing, anim ? anim->time : 0);
    Piece p{shown.info, shown.frame, {}};
    const SheetInfo* si = host->Sheets().Find(sheet);
    if (si && !si->atlas.empty() && p.info.sx >= 0 && p.info.sy >= 0) p.atlas = atlases.Find(*si, on_warning);
    return p;
}

// Whether a piece covers all of its rectangle: placeholder art of the roles that fill their box (the
// rounded corners aside); not real art, which may have windows, nor a gauge's track, an icon's or a
// title's glyph alone, or a badge's disc.
bool Renderer::Impl::Opaque(const Piece& p, bool gauge) {
    return !p.atlas.handle && !gauge && look::Covers(p.info.role);
}

// Whether `e` is the face of the click element that a touch holds: the element or one beneath it.
bool Renderer::Impl::HeldByTouch(const Element* e) const {
    const Element* held = host->Pressed();
    if (!held || held->kind() != ElementKind::Click) return false;
    for (; e; e = e->parent())
        if (e == held) return true;
    return false;
}

ImagePlace Renderer::Impl::PlaceImage(const DrawItem& item) {
    ImagePlace place;
    const Element* e = item.element;
    const auto* data = e->as<ImageData>();
    if (const char* sheet = e->sheet_name()) place.sheet = sheet;
    bool animated = e->kind() == ElementKind::Animation;
    Piece& p = place.piece;
    p = Resolve(place.sheet, data ? data->frame : 0, animated, data);
    place.area = item.xf.apply(Rect::Centered(0, 0, p.info.w, p.info.h));
    if (place.area.intersected(item.clip).empty()) return place; // off its page, off the screen
    place.drawn = true;
    place.px_per_pt = item.xf.s * ppp;
    place.gauge = e->kind() == ElementKind::ImageGage || e->kind() == ElementKind::ImageSlideGage;
    if (place.gauge && data) place.fill = std::clamp(data->gauge, 0, 100) / 100.0;
    place.pressed = p.info.role == Role::Button && HeldByTouch(e);
    place.knob = e->kind() == ElementKind::ImageSlideGage && !GaugeTrack(e); // a track carries its own knob
    return place;
}

// The knob the player drags, at the end of a slide gauge's fill: its centre and radius in pixels.
void Renderer::Impl::Knob(const PxRect& r, double fill, double* x, double* y, double* radius) {
    *x = r.x + r.w * fill;
    *y = r.y + r.h / 2;
    *radius = std::max(3.0, r.h * 0.62);
}

// Lays a text element out and places it; false when it lies wholly outside its clip.
bool Renderer::Impl::PlaceText(const DrawItem& item, size_t index, const TextData& t, PlacedText& out) {
    double k = item.xf.s * ppp;
    TextKeyView key{t.text,   float(t.size * k), float(t.box_w * k), float(t.box_h * k),
                    t.weight, t.align,           t.layout_serial};
    CachedText& laid = layouts.TextFor(item.element, key);
    Vec2 at = item.xf.apply(Vec2{0, 0});
    double px = PxX(at.x), py = PxY(at.y);
    double bw = t.box_w > 0 ? t.box_w * k : laid.w;
    double bh = t.box_h > 0 ? t.box_h * k : laid.h;
    static constexpr double kFromLeft[] = {0, 0.5, 1}; // ALIGN_HORIZONTAL_*: left, centre, right
    static constexpr double kFromTop[] = {0.5, 0, 1};  // ALIGN_VERTICAL_*: centre, top, bottom
    double left = px - kFromLeft[std::min<int>(t.pos_h, 2)] * bw;
    double top = py - kFromTop[std::min<int>(t.pos_v, 2)] * bh;
    // Inside a taller box the lines sit where the box is anchored: at its top, middle or bottom.
    top += kFromTop[std::min<int>(t.pos_v, 2)] * (bh - laid.h);
    if (laid.one_line) left += kFromLeft[std::min<int>(t.align, 2)] * (bw - laid.w);
    const double box_w = std::max(bw, double(laid.w)), box_h = std::max(bh, double(laid.h));
    if (!Overlaps(left, top, box_w, box_h, item.clip)) return false;
    out = PlacedText{laid.Run(), left, top, t.color, t.back, t.stroke * k, t.weight >= 2, t.size * k};
    out.laid = &laid, out.box_w = box_w, out.box_h = box_h;
    if (out.outline.a > 0 && t.stroke <= 0) out.outline_px = 1.5 * k; // an outline colour alone outlines
    if ((out.outline_px <= 0 || out.outline.a == 0) && t.color.a > 0) {
        // A text without an outline over a piece that barely differs from it (placeholder art, the world
        // the game draws) gets a soft halo of the opposite lightness, so that it stays readable.
        out.halo_px = std::max(1.0, t.size * k * 0.08);
        Rect samples = HaloSamples(out);
        if (ContrastRatio(t.color, Beneath(index, {samples.cx(), samples.cy()})) < kHaloContrast) {
            out.outline = Light(t.color) ? Rgba{0, 0, 0, 150} : Rgba{255, 255, 255, 150};
            out.outline_px = out.halo_px;
        }
    }
    return true;
}

// A frame's walk over every item begins: no piece is drawn yet, only the frame's background.
void Renderer::Impl::BeginCovers(const DrawList& items) {
    covers.clear();
    frame_back = Background(items);
}

// An image piece drawn for item `index`: where its look paints a face, what the texts above it lie on.
void Renderer::Impl::NoteCover(size_t index, const ImagePlace& place, const Rect& clip) {
    // Placeholder art alone: what real art shows where is not known.
    if (!place.drawn || place.piece.atlas.handle) return;
    Rect area = place.area.intersected(clip);
    if (area.empty()) return;
    covers.push_back({index, area, place});
}

// The colour of what lies beneath point `at` before item `index` is drawn: the face of the last opaque
// piece drawn before it that covers the point, where the point lies on it, or else the frame's background
// (what the game paints of the world, and of a user-render area, is taken for what it is painted over).
Rgba Renderer::Impl::Beneath(size_t index, Vec2 at) const {
    for (auto it = covers.rbegin(); it != covers.rend(); ++it) {
        if (it->item >= index || !it->area.contains(at)) continue;
        const ImagePlace& place = it->place;
        PxRect r = Px(place.area);
        std::optional<Rgba> face = look::FaceAt(look::Box{r.x, r.y, r.w, r.h}, place.piece.info, place.fill,
                                                place.pressed, place.px_per_pt, PxX(at.x), PxY(at.y));
        if (face) return *face;
    }
    return frame_back;
}

// The lines of a placed text, less their ascent and descent, in points: where its halo looks beneath it.
// Across, where its glyphs' ink lies: the lines of a text wrapped in a box are aligned within the box,
// not from its left edge.
Rect Renderer::Impl::HaloSamples(const PlacedText& p) const {
    const CachedText& laid = *p.laid;
    const bool inked = laid.ink_w > 0;
    return ToPoints(p.left + (inked ? laid.ink_x : 0), p.top + laid.h * 0.15, inked ? laid.ink_w : laid.w,
                    laid.h * 0.7);
}

// A number font's digits, laid out and placed; false when they lie wholly outside the clip.
bool Renderer::Impl::PlaceNumber(const DrawItem& item, const NumberData& n, std::string_view digits,
                                 PlacedText& out) {
    double k = item.xf.s * ppp;
    double size_px = kNumberSize * std::max(0, n.scale) / 100.0 * k;
    if (size_px < 1) return false;
    TextKeyView key{digits, float(size_px), 0, 0, 1, 0, 0};
    CachedText& laid = layouts.TextFor(item.element, key);
    Vec2 at = item.xf.apply(Vec2{0, 0});
    double px = PxX(at.x), py = PxY(at.y);
    double left = n.align == 0 ? px - laid.w : n.align == 1 ? px : px - laid.w / 2;
    if (!Overlaps(left, py - laid.h / 2, laid.w, laid.h, item.clip)) return false;
    out = PlacedText{laid.Run(),
                     left,
                     py - laid.h / 2,
                     Rgba{255, 255, 255, 255},
                     Rgba{20, 30, 50, 255},
                     std::max(1.0, size_px * 0.09),
                     true,
                     size_px};
    out.laid = &laid, out.box_w = laid.w, out.box_h = laid.h;
    return true;
}

Rect Renderer::Impl::UserArea(const DrawItem& item) const {
    Rect area = item.xf.apply(host->LocalBounds(item.element));
    if (area.empty()) {
        Vec2 at = item.xf.apply(Vec2{0, 0});
        area = Rect::Centered(at.x, at.y, 40 * item.xf.s, 40 * item.xf.s);
    }
    return area;
}

} // namespace reef::render
