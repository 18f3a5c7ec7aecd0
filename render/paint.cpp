// The painting through the drawing backend: each placed piece drawn onto the frame, whole or within the
// damage, the game's painting live or replayed, and what the layout check is told of each text and area
// drawn.
#include "render/renderer_impl.h"

#include "host/languages.h"
#include "render/art.h"
#include "render/backend.h"
#include "render/layout_check.h"
#include "render/look.h"
#include "render/string_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace reef::render {

namespace {

constexpr double kPieceAlpha = 1.0;    // placeholder art
constexpr double kScrimAlpha = 0.42;   // how much a popup's scrim darkens what lies beneath
constexpr double kBackdropShare = 0.3; // a frame covering this share of the screen is backdrop-sized

Rgba FromHex(uint32_t rgb, uint8_t alpha = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}

float Luminance(Rgba c) {
    return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
}

Rgba Darker(Rgba c, float f) {
    return {uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a};
}

Rgba Blend(Rgba top, Rgba under) {
    double a = top.a / 255.0;
    auto mix = [a](uint8_t t, uint8_t u) { return uint8_t(std::lround(t * a + u * (1 - a))); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

} // namespace

// Draws a placed text with its outline: the outline is stroked first, so it lies behind the glyphs. An
// extra-bold text is shown twice, side by side (HeavyShift), and outlined as the two are.
void Renderer::Impl::ShowText(const PlacedText& p) {
    const TextRun& run = p.run;
    const double shift = p.extra_bold ? HeavyShift(p.size_px) : 0;
    if (p.outline_px > 0 && p.outline.a > 0) {
        pen->BeginPath();
        pen->RunPath(run, p.left, p.top);
        if (shift > 0) pen->RunPath(run, p.left + shift, p.top);
        pen->Stroke(Color::Of(p.outline), StrokeStyle{2 * p.outline_px, LineJoin::Round});
    }
    pen->BeginPath();
    pen->ShowRun(run, p.left, p.top, Color::Of(p.color));
    if (shift > 0) pen->ShowRun(run, p.left + shift, p.top, Color::Of(p.color));
}

// The inked area of each line of a layout shown with its top-left corner at (left, top) pixels, in
// screen points; lines that ink nothing (blank ones) are left out.
std::vector<Rect> Renderer::Impl::InkLines(const TextRun& run, double left, double top) const {
    std::vector<Rect> lines;
    ForEachInkLine(run, [&](double x, double y, double w, double h) {
        lines.push_back(ToPoints(left + x, top + y, w, h));
    });
    return lines;
}

// The median, by lightness, of the pixels drawn so far in an area given in points (sampled on a grid of
// at most 48 by 16); transparent black when the area lies off the image.
Rgba Renderer::Impl::MedianUnder(const Rect& area) {
    const CairoPainter::Pixels drawn = pen ? pen->Drawn() : CairoPainter::Pixels{};
    const unsigned char* data = drawn.data;
    const int width = drawn.width, height = drawn.height, stride = drawn.stride;
    PxRect r = Px(area);
    int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
    int x1 = std::min(width, int(std::ceil(r.x + r.w))), y1 = std::min(height, int(std::ceil(r.y + r.h)));
    if (!data || x1 <= x0 || y1 <= y0) return Rgba{0, 0, 0, 0};
    int step_x = std::max(1, (x1 - x0) / 48), step_y = std::max(1, (y1 - y0) / 16);
    std::vector<std::pair<float, Rgba>>& samples = median_samples;
    samples.clear();
    for (int y = y0; y < y1; y += step_y)
        for (int x = x0; x < x1; x += step_x) {
            uint32_t v = *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + size_t(x) * 4);
            Rgba c{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
            samples.emplace_back(Luminance(c), c);
        }
    auto mid = samples.begin() + long(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return mid->second;
}

// Notes a text about to be shown: its inked lines and what lies right behind its glyphs, an outline or
// halo blended over what is drawn beneath, or else what is drawn beneath.
void Renderer::Impl::NoteText(const Element* e, int tag, int area_id, std::string_view text,
                              const PlacedText& p, Vec2 position, const Rect& clip) {
    DrawnText t;
    t.element = e, t.tag = tag, t.area_id = area_id, t.text = std::string(text), t.position = position;
    t.ink = InkLines(p.run, p.left, p.top);
    t.clip = clip, t.color = p.color, t.order = noted++;
    t.ellipsized = p.laid && p.laid->ellipsized;
    if (t.ink.empty()) return;
    Rgba under = MedianUnder(t.Ink().intersected(clip));
    t.outlined = p.outline_px > 0 && p.outline.a > 0;
    t.behind = t.outlined ? Blend(p.outline, under) : under;
    t.boxes = UnknownGlyphsOf(p.run); // as the text was laid out, in the frame's language and fonts
    noting->texts.push_back(std::move(t));
}

void Renderer::Impl::NoteArea(const Element* e, int tag, const Rect& area, bool opaque, bool image) {
    if (area.empty()) return;
    noting->areas.push_back(DrawnArea{e, tag, area, opaque, image, noted++});
}

// What the game paints (PaintObserver).
void Renderer::Impl::OnText(const TextRun& run, double left, double top, Color c) {
    if (!noting) return;
    auto level = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    Rgba color{level(c.r), level(c.g), level(c.b), level(c.a)};
    PlacedText p{run, left, top, color, Rgba{0, 0, 0, 0}, 0, false, 0};
    Rect ink;
    for (const Rect& line : InkLines(run, left, top)) ink = ink.united(line);
    NoteText(nullptr, painting_tag, painting_area, run.text, p, {ink.cx(), ink.cy()}, painting_clip);
}

void Renderer::Impl::OnFill(double x, double y, double w, double h) {
    if (noting) NoteArea(nullptr, painting_tag, ToPoints(x, y, w, h).intersected(painting_clip), true, false);
}

// Whether a frame is backdrop-sized, which its look tells apart (a logo's title is painted on its colour).
bool Renderer::Impl::IsBackdrop(const FrameInfo& info) const {
    return double(info.w) * info.h > kBackdropShare * 4.0 * half_w * half_h;
}

// Placeholder art: each role drawn its own way (render/look.h); a frame without a role a rounded box of
// its colour, and a frame the catalogue lacks one with a dashed red edge. With labels asked for, the
// sheet and frame are written small in the piece's top-left corner.
void Renderer::Impl::Placeholder(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet,
                                 double fill, bool pressed) {
    if (p.info.known && p.info.role == Role::Art && fill >= 1 && !labels_shown) {
        BlitArt(r, p.info);
    } else if (p.info.known && p.info.role != Role::None) {
        look::RoleSpace space{px_per_pt, IsBackdrop(p.info),
                              r.w >= PixelWidth() - 1 && r.h >= PixelHeight() - 1};
        look::DrawRole(*pen, look::Box{r.x, r.y, r.w, r.h}, p.info, fill, pressed, space,
                       [this](const std::string& glyph, bool title, double w, double h) {
                           // A glyph that names strings is drawn in the language's words.
                           if (glyph.find('@') == std::string::npos)
                               return layouts.GlyphFor(glyph, title, w, h);
                           return layouts.GlyphFor(GlyphText(glyph, host->Strings()), title, w, h);
                       });
    } else {
        PlainBox(r, px_per_pt, p.info, fill, kPieceAlpha);
    }
    if (labels_shown) Label(r, px_per_pt, p, sheet, kPieceAlpha);
}

void Renderer::Impl::BlitArt(const PxRect& r, const FrameInfo& info) {
    const int w = int(std::lround(r.w)), h = int(std::lround(r.h));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    KeptArt* kept = nullptr;
    for (KeptArt& a : kept_art)
        if (a.w == w && a.h == h && a.color == info.color && a.glyph == info.glyph) kept = &a;
    if (!kept) {
        // Drawn as any piece of art is, onto a picture of its own; sizes come and go with the screen and
        // the zoom, so only the latest are kept.
        if (kept_art.size() >= 64) kept_art.erase(kept_art.begin());
        // A water covers its piece: an opaque picture, copied rather than blended.
        Picture picture = Picture::Blank(w, h, info.glyph.starts_with("water"));
        {
            CairoPainter painter(picture, nullptr);
            look::DrawRole(painter, look::Box{0, 0, double(w), double(h)}, info, 1, false, look::RoleSpace{},
                           [](const std::string&, bool, double, double) { return nullptr; });
        }
        kept = &kept_art.emplace_back(KeptArt{info.glyph, info.color, w, h, std::move(picture)});
    }
    pen->Blit(kept->picture, r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, painting_damage);
}

// A frame without a role: a rounded rectangle of its colour; a gauge fills it from the left.
void Renderer::Impl::PlainBox(const PxRect& r, double px_per_pt, const FrameInfo& info, double fill,
                              double alpha) {
    Rgba color = FromHex(info.color);
    double radius = std::min(8.0 * px_per_pt, std::min(r.w, r.h) / 5);
    Painter& pen = *this->pen;
    Color face = Color::Of(color);
    pen.BeginPath();
    pen.RoundRect(r.x, r.y, r.w, r.h, radius);
    if (fill < 1) {
        // A gauge: a dim track, then the filled part.
        pen.Fill(Color{0, 0, 0, 0.35});
        pen.Save();
        pen.Clip();
        pen.BeginPath();
        pen.Rect(r.x, r.y, r.w * fill, r.h);
        face.a = 0.95;
        pen.Fill(face);
        pen.Restore();
        pen.BeginPath();
        pen.RoundRect(r.x, r.y, r.w, r.h, radius);
    } else {
        face.a = alpha;
        pen.Fill(face);
    }
    StrokeStyle edge{std::max(1.0, std::min(2.0, 1.5 * px_per_pt))};
    if (!info.known) {
        edge.dash_on = 4, edge.dash_off = 3;
        pen.Stroke(Color{0.9, 0.1, 0.1, 0.9}, edge);
    } else {
        pen.Stroke(Color::Of(Darker(color, 0.55)), edge);
    }
    pen.BeginPath();
}

// The sheet-and-frame label: as large as fits, from 5 to 10 points, clipped to the piece.
void Renderer::Impl::Label(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet,
                           double alpha) {
    Rgba color = FromHex(p.info.color);
    size_t chars = sheet.size() + 4;
    double label_pt = std::min({10.0, p.info.h / 3.0, p.info.w / (0.62 * chars)});
    label_pt = std::max(5.0, label_pt);
    double label_px = label_pt * px_per_pt;
    if (label_px < 3.5 || r.w < 6 || r.h < 6) return;
    CachedText& label = layouts.LabelFor(sheet, p.frame, float(label_px));
    bool light = Luminance(color) * alpha + 0.3 * (1 - alpha) > 0.5;
    pen->Save();
    pen->BeginPath();
    pen->Rect(r.x, r.y, r.w, r.h);
    pen->Clip();
    pen->BeginPath();
    double pad = std::min(3.0 * px_per_pt, r.w / 8);
    pen->ShowRun(RunOf(label.layout), r.x + pad, r.y + pad * 0.6,
                 light ? Color{0, 0, 0, 0.62} : Color{1, 1, 1, 0.72});
    pen->Restore();
}

// Draws one frame of a sheet into the screen rectangle `r` (points), `fill` of its width from the left.
void Renderer::Impl::DrawPiece(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet,
                               double fill, bool pressed) {
    if (r.w <= 0 || r.h <= 0) return;
    if (!p.atlas.handle) {
        Placeholder(r, px_per_pt, p, sheet, fill, pressed);
        return;
    }
    pen->BeginPath();
    if (fill < 1) {
        pen->RoundRect(r.x, r.y, r.w, r.h, std::min(r.w, r.h) / 4);
        pen->Fill(Color{0, 0, 0, 0.35});
        pen->BeginPath();
    }
    // The filled part of the frame: the atlas scaled onto the whole piece, clipped to its fill.
    pen->Save();
    pen->Rect(r.x, r.y, r.w * fill, r.h);
    pen->Clip();
    pen->BeginPath();
    pen->Image(p.atlas, p.info.sx, p.info.sy, p.info.w, p.info.h, r.x, r.y, r.w, r.h);
    pen->Restore();
}

ImagePlace Renderer::Impl::DrawImage(const DrawItem& item) {
    ImagePlace place = PlaceImage(item);
    if (!place.drawn) return place;
    DrawPiece(Px(place.area), place.px_per_pt, place.piece, place.sheet, place.fill, place.pressed);
    if (noting)
        NoteArea(item.element, item.tag, place.area.intersected(item.clip), Opaque(place.piece, place.gauge),
                 true);
    if (place.knob) {
        double x, y, radius;
        Knob(Px(place.area), place.fill, &x, &y, &radius);
        pen->BeginPath();
        pen->Arc(x, y, radius, 0, 2 * M_PI);
        pen->Fill(Color{1, 1, 1, 0.95});
        pen->Stroke(Color{0.1, 0.15, 0.25, 0.9}, StrokeStyle{std::max(1.0, 1.5 * place.px_per_pt)});
        pen->BeginPath();
    }
    return place;
}

void Renderer::Impl::DrawText(const DrawItem& item, size_t index) {
    const auto* t = item.element->as<TextData>();
    PlacedText placed;
    if (!t || !PlaceText(item, index, *t, placed)) return;
    if (noting) NoteText(item.element, item.tag, 0, t->text, placed, item.xf.apply(Vec2{0, 0}), item.clip);
    ShowText(placed);
}

void Renderer::Impl::DrawNumber(const DrawItem& item) {
    const auto* n = item.element->as<NumberData>();
    if (!n) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n->number);
    PlacedText placed;
    if (!PlaceNumber(item, *n, digits, placed)) return;
    if (noting) NoteText(item.element, item.tag, 0, digits, placed, item.xf.apply(Vec2{0, 0}), item.clip);
    ShowText(placed);
}

void Renderer::Impl::DrawUserArea(const DrawItem& item, const WorldPainter* painter, CairoPainter& canvas) {
    Rect area = UserArea(item);
    if (painter) {
        painting_tag = item.tag, painting_area = item.element->id(), painting_clip = item.clip;
        int depth = canvas.Depth();
        canvas.Save();
        canvas.Transform(PointsToPixels());
        {
            Canvas view(canvas);
            canvas.SetObserver(game_notes);
            painter->DrawUserArea(view, *host, item.tag, *item.element, area);
            canvas.SetObserver(nullptr);
        }
        canvas.RestoreTo(depth);
        return;
    }
    PxRect r = Px(area);
    StrokeStyle dashes{1};
    dashes.dash_on = 5, dashes.dash_off = 4;
    canvas.BeginPath();
    canvas.Rect(r.x + 0.5, r.y + 0.5, std::max(1.0, r.w - 1), std::max(1.0, r.h - 1));
    canvas.Stroke(Color{1, 1, 1, 0.28}, dashes);
    canvas.BeginPath();
}

// A picture over `out`, sized for the frame; what `out` holds stays when its size is already right.
Picture Renderer::Impl::Open(Image& out) {
    out.width = PixelWidth();
    out.height = PixelHeight();
    out.pixels.resize(size_t(out.width) * out.height);
    return Picture::Over(out);
}

// Tells the renderer what the game paints, for the layout check.
struct Renderer::Impl::Notes final : PaintObserver {
    Impl& impl;
    explicit Notes(Impl& to) : impl(to) {}
    void OnText(const TextRun& run, double left, double top, Color color) override {
        impl.OnText(run, left, top, color);
    }
    void OnFill(double x, double y, double w, double h) override { impl.OnFill(x, y, w, h); }
};

// Clears the frame and draws the list on it, bottom to top. With no damage: every piece, the
// game painting live, each text and area noted in `into` (if given) for the layout check. With damage:
// only the pieces whose pixels meet it, the game's painting replayed from the frame's shot (see Shoot).
void Renderer::Impl::Paint(Picture& target, const DrawList& items, const WorldPainter* painter,
                           const Damage* damage, DrawTrace* into) {
    CairoPainter canvas(
        target,
        [this](std::string_view sheet, int f, double cx, double cy, double k) {
            Piece p = Resolve(sheet, f, false, nullptr);
            double w = p.info.w * k, h = p.info.h * k;
            DrawPiece(PxRect{cx - w / 2, cy - h / 2, w, h}, k, p, sheet, 1);
        },
        LayoutLanguageOf(host->GetLanguage()));
    canvas.SetMeasure([this](std::string_view text, float size) { return layouts.Width(text, size); });
    layouts.Prepare(canvas);
    Notes notes(*this);
    noting = into;
    if (noting) {
        noting->clear();
        noting->screen_w = host->GetScreenWidth(), noting->screen_h = host->GetScreenHeight();
        noted = 0;
    }
    pen = &canvas;
    painting_damage = damage;
    game_notes = noting ? &notes : nullptr;
    if (!damage) BeginCovers(items);
    canvas.Clear(Color::Of(Background(items))); // opaque: the same whether laid over or set
    if (items.world && painter) {
        painting_tag = 0, painting_area = 0, painting_clip = Rect::Centered(0, 0, 2 * half_w, 2 * half_h);
        if (damage) {
            Replay(0, world_ops, *damage, canvas);
        } else {
            int depth = canvas.Depth();
            canvas.Save();
            canvas.Transform(PointsToPixels());
            {
                Canvas view(canvas);
                canvas.SetObserver(game_notes);
                painter->DrawWorld(view, *host);
                canvas.SetObserver(nullptr);
            }
            canvas.RestoreTo(depth);
        }
    }

    bool clipped = false;
    Rect clip;
    size_t scrim = 0;
    for (size_t i = 0; i < items.items.size(); ++i) {
        const DrawItem& item = items.items[i];
        for (; scrim < items.scrims.size() && items.scrims[scrim].before <= i; ++scrim) {
            if (clipped) canvas.Restore(), clipped = false;
            PaintScrim(damage);
        }
        if (damage && !damage->Touches(traces[i].reach)) continue;
        bool want = !IsScreen(item.clip);
        if (clipped && (!want || item.clip.x0 != clip.x0 || item.clip.y0 != clip.y0 ||
                        item.clip.x1 != clip.x1 || item.clip.y1 != clip.y1)) {
            canvas.Restore();
            clipped = false;
        }
        if (want && !clipped) {
            canvas.Save();
            PxRect r = Px(item.clip);
            canvas.BeginPath(); // a path the game left stays until it begins another, as on a canvas
            canvas.Rect(r.x, r.y, r.w, r.h);
            canvas.Clip();
            clipped = true;
            clip = item.clip;
        }
        // Each piece is drawn from the same state whichever pieces were drawn before it (a text's outline
        // leaves round joins, a text a current point), as a redraw of the damage draws only some.
        canvas.Save();
        canvas.BeginPath();
        switch (item.element->kind()) {
        case ElementKind::Image:
        case ElementKind::Animation:
        case ElementKind::ImageGage:
        case ElementKind::ImageSlideGage: {
            ImagePlace place = DrawImage(item);
            if (!damage) NoteCover(i, place, item.clip); // with damage, the shot noted them all
            break;
        }
        case ElementKind::Text: DrawText(item, i); break;
        case ElementKind::NumberFont: DrawNumber(item); break;
        case ElementKind::UserRender:
            if (damage && painter) {
                Replay(traces[i].ops_begin, traces[i].ops_end, *damage, canvas);
            } else {
                DrawUserArea(item, painter, canvas);
            }
            break;
        default: break;
        }
        canvas.Restore();
    }
    if (clipped) canvas.Restore();
    for (; scrim < items.scrims.size(); ++scrim) PaintScrim(damage);
    noting = nullptr;
    pen = nullptr;
    painting_damage = nullptr;
    game_notes = nullptr;
}

// The host's scrim beneath a popup: the screen darkened towards the deep sea's blue. Its rectangles are
// whole pixels, so a redraw of the damage alone fills each pixel as the whole frame does.
void Renderer::Impl::PaintScrim(const Damage* damage) {
    // Between the pieces the painter's user space is the frame's pixels.
    pen->BeginPath();
    if (damage && !damage->whole) {
        for (const PixelRect& d : damage->rects) pen->Rect(d.x0, d.y0, d.w(), d.h());
    } else {
        pen->Rect(0, 0, PixelWidth(), PixelHeight());
    }
    pen->Fill(Color{0.02, 0.07, 0.14, kScrimAlpha});
    pen->BeginPath();
    if (noting) noting->scrims.push_back(noted);
}

// A whole frame.
void Renderer::Impl::Draw(const UIHost& h, const DrawList& items, const WorldPainter* painter, Image& out,
                          float scale) {
    if (!Begin(h, scale)) {
        out = Image{};
        return;
    }
    {
        Picture target = Open(out);
        Paint(target, items, painter, nullptr, trace);
    }
    End();
}

// The game's operations [begin, end) that meet the damage, as it painted them; every one that paints
// nothing (its paths, transforms and clips).
void Renderer::Impl::Replay(size_t begin, size_t end, const Damage& d, CairoPainter& canvas) {
    int depth = canvas.Depth();
    for (size_t i = begin; i < end; ++i)
        if (!recording.ops()[i].paints || d.Touches(op_reach[i])) recording.Replay(i, canvas);
    canvas.RestoreTo(depth);
}

// The backend rasterises an edge that crosses a clip, or the edge of the surface, a little differently from
// the same edge inside it, so the damage is not drawn under a clip: the pieces that meet it are drawn
// whole into a frame of their own, and the damage alone is copied from there into the kept frame.
// Inside the damage every piece that can reach a pixel is drawn, in order, as a whole render draws it.
void Renderer::Impl::DrawChanges(const UIHost& h, const DrawList& items, const WorldPainter* painter,
                                 Image& kept, float scale) {
    if (!Begin(h, scale)) {
        kept = Image{};
        kept_pixels = nullptr; // the next frame that can be drawn is drawn whole
        damage.Clear();
        return;
    }
    Changes(items, painter, kept);
    if (damage.whole) {
        Picture target = Open(kept);
        Paint(target, items, painter, &damage, nullptr);
    } else if (!damage.rects.empty()) {
        {
            Picture target = Open(scratch);
            Paint(target, items, painter, &damage, nullptr);
        }
        for (const PixelRect& r : damage.rects)
            for (int y = r.y0; y < r.y1; ++y) {
                size_t at = size_t(y) * size_t(kept.width) + size_t(r.x0);
                std::memcpy(kept.pixels.data() + at, scratch.pixels.data() + at, size_t(r.w()) * 4);
            }
    }
    kept_pixels = kept.pixels.data();
    shown = 1 - shown;
    End();
}

} // namespace reef::render
