// The frame's description for the damage: its shot, made from the pieces as placed (place.cpp) and from
// what the game paints, recorded; and the damage found by comparing it with the shot of the frame kept. No
// drawing library here.
#include "render/renderer_impl.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>

namespace reef::render {

namespace {

// Points beyond its frame that a piece's drawing may reach: its edge, a panel's shadow, a button's.
constexpr double kPieceReach = 8;

// The values of a shot, in order. A string goes into the frame's store after the shot's own, its length
// into the values, so that two strings never read as another two.
struct Values {
    FrameShot& frame;
    Shot& shot;
    size_t n = 0;
    Values& operator<<(uint32_t v) {
        assert(n < shot.values.size());
        if (n < shot.values.size()) shot.values[n++] = v;
        return *this;
    }
    Values& operator<<(int v) { return *this << uint32_t(v); }
    Values& operator<<(bool v) { return *this << uint32_t(v); }
    Values& operator<<(float v) { return *this << std::bit_cast<uint32_t>(v); }
    Values& operator<<(double v) {
        uint64_t bits = std::bit_cast<uint64_t>(v);
        return *this << uint32_t(bits) << uint32_t(bits >> 32);
    }
    Values& operator<<(Rgba c) { return *this << (uint32_t(c.r) << 24 | c.g << 16 | c.b << 8 | c.a); }
    Values& operator<<(const Rect& r) { return *this << r.x0 << r.y0 << r.x1 << r.y1; }
    Values& operator<<(Role r) { return *this << int(r); }
    Values& operator<<(std::string_view text) {
        frame.AddText(shot, text);
        return *this << uint32_t(text.size());
    }
    Values& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
};

// Each placed value is described from every one of its fields, bound by name: a field added to what a
// drawing is made from (render/renderer_impl.h) fails to build here until the damage compares it too.
Values& operator<<(Values& v, const FrameInfo& info) {
    const auto& [w, h, color, sx, sy, known, role, glyph] = info;
    return v << w << h << color << sx << sy << known << role << std::string_view(glyph);
}

Values& operator<<(Values& v, const Piece& piece) {
    const auto& [info, frame, atlas] = piece;
    return v << info << frame << (atlas.handle != nullptr); // an atlas's pixels stay as loaded
}

Values& operator<<(Values& v, const ImagePlace& place) {
    const auto& [drawn, piece, sheet, area, px_per_pt, fill, gauge, pressed, knob] = place;
    return v << drawn << piece << sheet << area << px_per_pt << fill << gauge << pressed << knob;
}

Values& operator<<(Values& v, const TextKey& key) {
    const auto& [text, size_px, box_px, box_h_px, weight, align, serial] = key;
    return v << std::string_view(text) << size_px << box_px << box_h_px << (weight | align << 8) << serial;
}

// A text's layout is made from its key alone, and so are the sizes it answers.
Values& operator<<(Values& v, const PlacedText& placed) {
    const auto& [run, left, top, color, outline, outline_px, extra_bold, size_px, laid, box_w, box_h,
                 halo_px] = placed;
    (void)run; // laid's
    return v << laid->key << left << top << color << outline << outline_px << extra_bold << size_px << box_w
             << box_h << halo_px;
}

} // namespace

// The pixels an item's clip lets through.
PixelRect Renderer::Impl::ClipPixels(const Rect& clip) const {
    if (IsScreen(clip)) return Screen();
    PxRect r = Px(clip);
    return PixelRect::Covering(r.x, r.y, r.w, r.h).intersected(Screen());
}

// The frame's shot, into `out`; what the game paints goes into the recording.
void Renderer::Impl::Shoot(const DrawList& items, const WorldPainter* painter, FrameShot& out) {
    out.Clear();
    out.width = PixelWidth();
    out.height = PixelHeight();
    out.scale = ppp;
    Rgba back = Background(items);
    out.background = uint32_t(back.r) << 16 | back.g << 8 | back.b | uint32_t(labels_shown) << 24;
    PixelRect screen = Screen();
    recording.Reset(PixelBox{double(screen.x0), double(screen.y0), double(screen.x1), double(screen.y1)});
    recording.SetFrameSize(
        [this](std::string_view sheet, int frame, double* w, double* h) {
            Piece p = Resolve(sheet, frame, false, nullptr);
            *w = p.info.w, *h = p.info.h;
            return true;
        },
        kPieceReach);
    op_reach.clear();
    traces.clear();
    BeginCovers(items);
    if (items.world && painter) {
        recording.Save();
        recording.Transform(PointsToPixels());
        {
            Canvas view(recording);
            painter->DrawWorld(view, *host);
        }
        recording.RestoreTo(0);
    }
    world_ops = recording.ops().size();
    ShootOps(0, Screen(), out);
    size_t scrim = 0;
    for (size_t i = 0; i < items.items.size(); ++i) {
        const DrawItem& item = items.items[i];
        for (; scrim < items.scrims.size() && items.scrims[scrim].before <= i; ++scrim) ShootScrim(out);
        Trace& t = traces.emplace_back();
        t.reach = ShootItem(item, i, painter, out);
        if (item.element->kind() == ElementKind::UserRender && painter) {
            t.ops_begin = recording.ops().size();
            recording.Save();
            recording.Transform(PointsToPixels());
            {
                Canvas view(recording);
                painter->DrawUserArea(view, *host, item.tag, *item.element, UserArea(item));
            }
            recording.RestoreTo(0);
            t.ops_end = recording.ops().size();
            t.reach = t.reach.united(ShootOps(t.ops_begin, ClipPixels(item.clip), out));
        }
    }
    for (; scrim < items.scrims.size(); ++scrim) ShootScrim(out);
}

// A scrim's shot: the whole screen, always alike.
void Renderer::Impl::ShootScrim(FrameShot& out) {
    Shot& shot = out.Add("scrim");
    Values v{out, shot};
    v << -1;
    shot.bounds = Screen();
    out.Seal(shot);
}

// One item's shot: what it is drawn from, as placed for its drawing, and the pixels its drawing can reach.
PixelRect Renderer::Impl::ShootItem(const DrawItem& item, size_t index, const WorldPainter* painter,
                                    FrameShot& out) {
    const Element* e = item.element;
    Shot& shot = out.Add();
    Values v{out, shot};
    v << int(e->kind()) << item.clip;
    PixelRect reach;
    switch (e->kind()) {
    case ElementKind::Image:
    case ElementKind::Animation:
    case ElementKind::ImageGage:
    case ElementKind::ImageSlideGage: {
        ImagePlace place = PlaceImage(item);
        v << place;
        NoteCover(index, place, item.clip);
        if (!place.drawn) break;
        PxRect r = Px(place.area);
        reach = Grown(r, 2 + kPieceReach * place.px_per_pt);
        if (place.knob) {
            double x, y, radius;
            Knob(r, place.fill, &x, &y, &radius);
            reach = reach.united(Grown({x, y, 0, 0}, radius + 1 + 1.5 * place.px_per_pt));
        }
        break;
    }
    case ElementKind::Text: {
        const auto* t = e->as<TextData>();
        PlacedText placed;
        bool shown = t && PlaceText(item, index, *t, placed);
        v << shown;
        if (!shown) break;
        v << placed; // its halo too, chosen from the pieces beneath it
        double bold = placed.extra_bold ? HeavyShift(placed.size_px) : 0;
        reach = TextReach(placed, placed.outline_px + bold);
        break;
    }
    case ElementKind::NumberFont: {
        const auto* n = e->as<NumberData>();
        char digits[16] = "";
        if (n) std::snprintf(digits, sizeof digits, "%d", n->number);
        PlacedText placed;
        bool shown = n && PlaceNumber(item, *n, digits, placed);
        v << shown;
        if (!shown) break;
        v << placed;
        reach = TextReach(placed, placed.outline_px + HeavyShift(placed.size_px));
        break;
    }
    case ElementKind::UserRender: {
        Rect area = UserArea(item);
        v << area << (painter != nullptr);
        if (!painter) reach = Grown(Px(area), 2); // the outline drawn in the game's stead
        break;
    }
    default: break;
    }
    reach = reach.intersected(ClipPixels(item.clip));
    shot.bounds = reach;
    out.Seal(shot);
    return reach;
}

// A placed text's pixels: its box and its ink, grown by what is stroked around its glyphs.
PixelRect Renderer::Impl::TextReach(const PlacedText& p, double stroke) {
    const CachedText& laid = *p.laid;
    PxRect box{std::min(p.left, p.left + laid.ink_x), std::min(p.top, p.top + laid.ink_y), 0, 0};
    box.w = std::max(p.left + p.box_w, p.left + laid.ink_x + laid.ink_w) - box.x;
    box.h = std::max(p.top + p.box_h, p.top + laid.ink_y + laid.ink_h) - box.y;
    return Grown(box, stroke + 2);
}

// The shots of the game's operations from `begin` on, under `clip`; the pixels they reach together. An
// operation that paints nothing (a path, a transform, a clip) has no shot: what it changes is in the
// digest of each operation that paints after it.
PixelRect Renderer::Impl::ShootOps(size_t begin, const PixelRect& clip, FrameShot& out) {
    const std::vector<PaintOp>& ops = recording.ops();
    PixelRect all;
    for (size_t i = begin; i < ops.size(); ++i) {
        const PaintOp& op = ops[i];
        if (!op.paints) {
            op_reach.push_back({});
            continue;
        }
        const PixelBox& b = op.reach;
        PixelRect reach = b.empty() ? PixelRect{} : PixelRect::Covering(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        reach = reach.intersected(clip);
        op_reach.push_back(reach);
        all = all.united(reach);
        Shot& shot = out.Add(recording.TextOf(op));
        Values v{out, shot};
        v << 100 + int(op.kind) << uint32_t(op.digest) << uint32_t(op.digest >> 32) << clip.x0 << clip.y0
          << clip.x1 << clip.y1;
        shot.bounds = reach;
        out.Seal(shot);
    }
    return all;
}

// The damage of this frame against the frame kept in `kept`, the frame's shot made.
void Renderer::Impl::Changes(const DrawList& items, const WorldPainter* painter, const Image& kept) {
    FrameShot& now = shots[1 - shown];
    Shoot(items, painter, now);
    bool same = kept_pixels && kept.pixels.data() == kept_pixels && kept.width == now.width &&
                kept.height == now.height && kept.pixels.size() == size_t(now.width) * now.height;
    FindDamage(same ? shots[shown] : none, now, damage);
}

} // namespace reef::render
