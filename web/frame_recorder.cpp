#include "web/frame_recorder.h"

#include "render/look.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>

namespace reef::web {
namespace {

using render::PixelRect;

constexpr Color kSea{29, 95, 138, 255};    // the world when no painter draws it
constexpr Color kScrim{5, 18, 36, 107};    // a popup's scrim, as the native renderer dims beneath it
constexpr Color kNoWorld{10, 14, 22, 255}; // beneath a full-screen panel
constexpr float kNumberSize = 26;          // digits of a number font at scale 100, in points
constexpr double kBackdropShare = 0.3;     // a frame covering this share of the screen is a backdrop
constexpr float kLargestPicture = 8192;    // pixels a side: a piece larger is drawn live

Color Hex(uint32_t rgb, uint8_t a = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}
Color WithAlpha(Color c, double a) {
    c.a = uint8_t(std::lround(255 * std::clamp(a, 0.0, 1.0)));
    return c;
}
Color Of(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}
constexpr Color kWhite{255, 255, 255, 255};

struct Box {
    float x = 0, y = 0, w = 0, h = 0; // pixels, top left and size
};

float Line(float k, float points) {
    return std::max(1.0f, points * k);
}

void Circle(PaintBuffer& p, float cx, float cy, float r) {
    p.Ellipse(cx, cy, r, r);
}
void Rounded(PaintBuffer& p, const Box& b, float r) {
    r = std::max(0.0f, std::min({r, b.w / 2, b.h / 2}));
    if (r <= 0.01f)
        p.Rect(b.x, b.y, b.w, b.h);
    else
        p.RoundRect(b.x, b.y, b.w, b.h, r);
}

// A frame without a role: a rounded box of its colour, filled from the left as a gauge.
void PlainBox(PaintBuffer& p, const Box& b, const FrameInfo& info, float fill, float k) {
    float r = std::min(8 * k, std::min(b.w, b.h) / 5);
    Color c = Hex(info.color);
    p.BeginPath();
    Rounded(p, b, r);
    p.FillColor(fill < 1 ? WithAlpha(c, 0.35) : c);
    p.Fill();
    if (fill < 1) {
        p.BeginPath();
        Rounded(p, {b.x, b.y, b.w * std::clamp(fill, 0.0f, 1.0f), b.h}, r);
        p.FillColor(c);
        p.Fill();
    }
    if (!info.known) {
        p.StrokeColor({230, 40, 40, 255});
        p.Stroke(Line(k, 2));
    }
}

// How far, in points, a role's look can draw beyond its box (render/look.cpp): a panel's soft shadow (a
// bubble's body is a panel), a dialog's larger one, and elsewhere half of an edge's stroke.
float Reach(Role role) {
    switch (role) {
    case Role::Panel:
    case Role::Bubble: return 7;
    case Role::Dialog: return 9;
    default: return 1;
    }
}

// --- Pieces -------------------------------------------------------------------------------------------

struct Piece {
    FrameInfo info;
    int frame = 0;
};

// Which frame of a sheet an image or an animation shows now, and what the catalogue says of it.
Piece Resolve(const SheetCatalogue& sheets, std::string_view sheet, int frame_index, bool animated,
              const ImageData* anim) {
    const SheetCatalogue::Shown shown =
        sheets.FrameShown(sheet, frame_index, animated, anim && anim->playing, anim ? anim->time : 0);
    return {shown.info, shown.frame};
}

// How wide the browser sets a text at `size` in the font the player's runs use (the page's own fonts, no
// other), in the units of the size.
EM_JS(float, reef_text_width, (const char* text, float size), {
    var measure =
        Module.measureText || (Module.measureText = document.createElement('canvas').getContext('2d'));
    measure.font = reefPlayer.font(0, size);
    return measure.measureText(UTF8ToString(text)).width;
});

class Recorder;

// What the game paints (the world, the user-render areas) through the painter interface, into the recording:
// its user space is the screen's points, origin at the centre, y down, mapped to the canvas by a transform
// the recording carries; pieces of art and texts are laid out in the canvas's pixels.
//
// The roles' look (render/look.h) draws through it too, straight in canvas pixels: its glyphs are runs that
// the browser lays out as the buffer's glyph operation does (GlyphRun), and a run's outline and fill become
// that operation.
class BufferPainter final : public Painter {
  public:
    BufferPainter(Recorder& r, float ppp, float half_w, float half_h);
    /// In canvas pixels, for the roles' look. With `live`, what is drawn is a kept picture's body: its glyphs
    /// go to `live` instead, with the styles they are filled and outlined in, to be played after the picture.
    explicit BufferPainter(Recorder& r, PaintBuffer* live = nullptr);
    ~BufferPainter() override;

    void Save() override;
    void Restore() override;
    void Translate(double dx, double dy) override { Transform({1, 0, 0, 1, dx, dy}); }
    void Scale(double sx, double sy) override { Transform({sx, 0, 0, sy, 0, 0}); }
    void Rotate(double radians) override {
        double c = std::cos(radians), s = std::sin(radians);
        Transform({c, s, -s, c, 0, 0});
    }
    void Transform(const Affine& m) override;
    void BeginPath() override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    void Arc(double cx, double cy, double r, double from, double to) override;
    void ClosePath() override;
    void Rect(double x, double y, double w, double h) override;
    void RoundRect(double x, double y, double w, double h, double r) override;
    void Ellipse(double cx, double cy, double rx, double ry) override;
    void Circle(double cx, double cy, double r) override { Ellipse(cx, cy, r, r); }
    void Fill(reef::Color c) override;
    void Fill(const Gradient& g) override;
    void Stroke(reef::Color c, const StrokeStyle& style) override;
    void Clip() override;
    void Clear(reef::Color c) override;
    // Not a group yet: what is drawn between is drawn straight, at the alpha given at its start.
    void BeginGroup() override;
    void EndGroup(double alpha) override;
    // The page has no atlases to blit yet; a frame is drawn as its placeholder art.
    void Image(const ImageRef&, double, double, double, double, double, double, double, double) override {}
    void Frame(std::string_view sheet, int frame, double cx, double cy, double scale) override;
    void ShowRun(const TextRun& run, double x, double y, reef::Color c) override;
    void RunPath(const TextRun& run, double x, double y) override;
    void Text(std::string_view text, double x, double y, double size, reef::Color c) override;
    double TextWidth(std::string_view text, double size) override {
        return reef_text_width(std::string(text).c_str(), float(size));
    }
    /// Whether the glyphs taken out of a kept picture can be played after it: none was drawn under a clip,
    /// a transform or a group of the picture's, nor before anything else the picture draws.
    bool GlyphsApart() const { return apart_; }

  private:
    // A glyph run made a path, and the outline given it, waiting for the fill that draws them as one glyph.
    struct RunAt {
        const TextRun* run;
        double x, y;
        bool operator==(const RunAt& o) const { return run->layout == o.run->layout && x == o.x && y == o.y; }
    };
    bool GlyphFill(); // the pending run filled in the fill style set: whether there was one
    void GlyphOp(const RunAt& at, bool outlined);
    // Records a style that `set` sets; in a kept picture's body, `style` keeps its words for the glyphs.
    template <class F> void Style(PaintBuffer& style, F&& set);
    void Drawn() {
        apart_ = apart_ && !glyphs_out_;
    } // something drawn: after a glyph taken out, out of order

    // Draws what `draw` records in canvas pixels, at the user space point (x, y) mapped there.
    template <class F> void InPixels(F&& draw);
    float Scale() const { return float(std::sqrt(std::abs(m_.a * m_.d - m_.b * m_.c))); }

    Recorder& r_;
    PaintBuffer& p_;
    Affine m_;                   // user space to canvas pixels
    std::vector<Affine> saved_;  // by Save
    std::vector<size_t> groups_; // the depth of each group begun
    int depth_ = 0;              // Saves not restored, all undone at the end
    std::optional<RunAt> path_run_, outlined_;
    bool roles_ = false;                    // drawing the roles' look: its runs are GlyphRuns
    PaintBuffer* live_ = nullptr;           // a kept picture's glyphs, played after it
    PaintBuffer fill_style_, stroke_style_; // the styles set last, in a kept picture's body
    std::vector<bool> clipped_saved_;       // by Save
    bool clipped_ = false, glyphs_out_ = false, apart_ = true;
};

// A glyph the look asked for, laid out by the browser when the buffer is played: its text, its font and the
// box it fills. Its run's ink is the whole box.
struct GlyphRun {
    std::string text;
    uint32_t flags;
    TextRun run;
};

class Recorder {
  public:
    Recorder(const UIHost& host, PaintBuffer& p, float ppp, bool labels, const GlyphAtlas& atlas,
             unsigned atlas_loaded)
        : host(host), p(p), ppp(ppp), labels(labels), half_w(host.GetScreenWidth() / 2),
          half_h(host.GetScreenHeight() / 2), atlas(atlas), atlas_loaded(atlas_loaded) {}

    float PxX(float x) const { return (x + half_w) * ppp; }
    float PxY(float y) const { return (half_h - y) * ppp; }
    Box Px(const Rect& r) const { return {PxX(r.x0), PxY(r.y1), r.w() * ppp, r.h() * ppp}; }
    PixelRect Pixels(const Rect& r, float margin) const {
        Box b = Px(r);
        return PixelRect::Covering(b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin);
    }

    bool IsBackdrop(const FrameInfo& info) const {
        return double(info.w) * info.h > kBackdropShare * 4.0 * half_w * half_h;
    }
    bool HeldByTouch(const Element* e) const {
        const Element* held = host.Pressed();
        if (!held || held->kind() != ElementKind::Click) return false;
        for (; e; e = e->parent())
            if (e == held) return true;
        return false;
    }

    // A piece of placeholder art in `area` (points), `k` pixels a point.
    void DrawPiece(const Rect& area, float k, const Piece& piece, std::string_view sheet, float fill,
                   bool pressed) {
        DrawPieceAt(Px(area), k, piece, sheet, fill, pressed);
    }
    void DrawPieceAt(const Box& b, float k, const Piece& piece, std::string_view sheet, float fill,
                     bool pressed) {
        if (piece.info.known && piece.info.role != Role::None) {
            // A role's look at one size is the same picture wherever it lies: kept (a gauge's part filled is
            // drawn in two layers, live).
            if ((fill < 1 && piece.info.role != Role::Gauge) || !Kept(b, k, piece, fill, pressed))
                DrawRole(b, b, k, piece, fill, pressed, nullptr);
        } else
            PlainBox(p, b, piece.info, fill, k);
        if (!labels) return;
        char label[96];
        std::snprintf(label, sizeof label, "%.*s:%d", int(std::min<size_t>(sheet.size(), 80)), sheet.data(),
                      piece.frame);
        float size = 9 * ppp;
        p.StrokeColor({0, 0, 0, 200});
        p.StrokeText(b.x + 2 * ppp, b.y + 2 * ppp, size, text::kAnchorTop, 0, 2 * ppp, label);
        p.FillColor({255, 255, 160, 255});
        p.Text(b.x + 2 * ppp, b.y + 2 * ppp, size, text::kAnchorTop, 0, label);
    }

    // A role's look in the box `at` (canvas pixels; `b` is where it lies on the screen); with `live`, as a
    // kept picture's body. Answers whether its glyphs could be played apart (GlyphsApart).
    render::look::RoleSpace Space(const Box& b, float k, const Piece& piece) const {
        const float width = half_w * 2 * ppp, height = half_h * 2 * ppp;
        return {k, IsBackdrop(piece.info), b.w >= width - 1 && b.h >= height - 1};
    }
    bool DrawRole(const Box& b, const Box& at, float k, const Piece& piece, float fill, bool pressed,
                  PaintBuffer* live) {
        BufferPainter pen(*this, live);
        render::look::DrawRole(pen, {at.x, at.y, at.w, at.h}, piece.info, fill, pressed, Space(b, k, piece),
                               [this](const std::string& glyph, bool title, double w, double h) {
                                   return Glyph(glyph, title, w, h);
                               });
        return pen.GlyphsApart();
    }

    // A role's look as a kept picture: its body drawn from the whole pixel above and left of what it can
    // touch, so that the same look at the same size and the same place within a pixel records the same
    // words; its glyphs (texts, to the browser) played live after it. A look that paints its whole box
    // opaque and nothing beyond, in a box of whole pixels, is an opaque picture of its box. False, having
    // recorded nothing, where its glyphs cannot be taken apart from the rest.
    bool Kept(const Box& b, float k, const Piece& piece, float fill, bool pressed) {
        const bool opaque = render::look::FillsBox(piece.info.role, Space(b, k, piece)) &&
                            b.x == std::floor(b.x) && b.y == std::floor(b.y) && b.w == std::floor(b.w) &&
                            b.h == std::floor(b.h);
        const float reach = opaque ? 0 : std::ceil(Reach(piece.info.role) * k) + 2;
        const float x = std::floor(b.x - reach), y = std::floor(b.y - reach);
        const float w = std::ceil(b.x + b.w + reach) - x, h = std::ceil(b.y + b.h + reach) - y;
        if (!(w >= 1 && h >= 1 && w <= kLargestPicture && h <= kLargestPicture)) return false;
        const size_t from = p.size();
        live.Clear();
        p.Save();
        p.Transform(1, 0, 0, 1, x, y);
        const size_t body = p.BeginPicture(uint32_t(w), uint32_t(h), opaque ? kPictureOpaque : 0);
        if (!DrawRole(b, {b.x - x, b.y - y, b.w, b.h}, k, piece, fill, pressed, &live)) {
            p.Truncate(from);
            return false;
        }
        p.EndPicture(body);
        p.Append(live, 0, live.size());
        p.Restore();
        if (opaque) opaque_at = {from, {x, y, w, h}};
        return true;
    }

    // A glyph of the look's, in the language's words where it names strings.
    const TextRun* Glyph(const std::string& glyph, bool title, double w, double h) {
        GlyphRun& g = glyphs.emplace_back();
        g.text = glyph.find('@') == std::string::npos ? glyph : GlyphText(glyph, host.Strings());
        g.flags = title ? text::kBold : text::kEmoji | text::kBold;
        g.run.layout = &g;
        g.run.text = g.text;
        g.run.w = g.run.ink_w = w;
        g.run.h = g.run.ink_h = h;
        return &g.run;
    }

    // Draws an image, an animation or a gauge; the pixels its drawing can touch.
    PixelRect Image(const DrawItem& item) {
        const Element* e = item.element;
        const auto* data = e->as<ImageData>();
        const char* sheet = e->sheet_name() ? e->sheet_name() : "";
        Piece piece =
            Resolve(host.Sheets(), sheet, data ? data->frame : 0, e->kind() == ElementKind::Animation, data);
        Rect area = item.xf.apply(Rect::Centered(0, 0, piece.info.w, piece.info.h));
        if (area.intersected(item.clip).empty()) return {};
        float k = item.xf.s * ppp;
        bool gauge = e->kind() == ElementKind::ImageGage || e->kind() == ElementKind::ImageSlideGage;
        float fill = gauge && data ? std::clamp(data->gauge, 0, 100) / 100.0f : 1;
        DrawPiece(area, k, piece, sheet, fill, piece.info.role == Role::Button && HeldByTouch(e));
        if (e->kind() == ElementKind::ImageSlideGage) {
            Box b = Px(area);
            p.BeginPath();
            Circle(p, b.x + b.w * fill, b.y + b.h / 2, std::max(3.0f, b.h * 0.62f));
            p.FillColor(WithAlpha(kWhite, 0.95));
            p.Fill();
            p.StrokeColor({26, 38, 64, 230});
            p.Stroke(std::max(1.0f, 1.5f * k));
            area = area.united(Rect::Centered(area.x1, area.cy(), area.h() * 1.4f, area.h() * 1.4f));
        }
        return Pixels(area, 10 * k);
    }

    // A text in its box: where the box's anchor lies, the lines aligned in it.
    void Text(const DrawItem& item) {
        const auto* t = item.element->as<TextData>();
        if (!t || t->text.empty()) return;
        float k = item.xf.s * ppp;
        Vec2 at = item.xf.apply(Vec2{0, 0});
        static constexpr float kFromLeft[] = {0, 0.5f, 1}; // ALIGN_HORIZONTAL_*: left, centre, right
        uint32_t flags = t->weight >= 2 ? text::kBold | text::kHeavy : t->weight == 1 ? text::kBold : 0;
        float x = PxX(at.x);
        int align = std::min<int>(t->pos_h, 2);
        if (t->box_w > 0) {
            x += (kFromLeft[std::min<int>(t->align, 2)] - kFromLeft[align]) * t->box_w * k;
            align = std::min<int>(t->align, 2);
        }
        flags |= align == 1 ? text::kAlignCentre : align == 2 ? text::kAlignRight : 0;
        flags |= t->pos_v == 1 ? text::kAnchorTop : t->pos_v == 2 ? text::kAnchorBottom : 0;
        float outline = t->stroke * k;
        if (t->back.a > 0 && t->stroke <= 0) outline = 1.5f * k; // an outline colour alone outlines
        Run(x, PxY(at.y), t->size * k, flags, t->box_w * k, t->text, Of(t->color), Of(t->back), outline);
    }

    // A number font's digits, white over a dark outline.
    void Number(const DrawItem& item) {
        const auto* n = item.element->as<NumberData>();
        if (!n) return;
        float k = item.xf.s * ppp;
        float size = kNumberSize * std::max(0, n->scale) / 100.0f * k;
        if (size < 1) return;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", n->number);
        Vec2 at = item.xf.apply(Vec2{0, 0});
        uint32_t flags = text::kBold | (n->align == 0   ? text::kAlignRight
                                        : n->align == 1 ? 0
                                                        : text::kAlignCentre);
        Run(PxX(at.x), PxY(at.y), size, flags, 0, digits, kWhite, {20, 30, 50, 255},
            std::max(1.0f, size * 0.09f));
    }

    void Run(float x, float y, float size, uint32_t flags, float wrap, std::string_view run, web::Color color,
             web::Color outline, float width) {
        if (outline.a > 0 && width > 0) {
            p.StrokeColor(outline);
            p.StrokeText(x, y, size, flags, wrap, width, run);
        }
        p.FillColor(color);
        p.Text(x, y, size, flags, wrap, run);
    }

    void UserArea(const DrawItem& item, const WorldPainter* painter) {
        Rect area = item.xf.apply(host.LocalBounds(item.element));
        if (area.empty()) {
            Vec2 at = item.xf.apply(Vec2{0, 0});
            area = Rect::Centered(at.x, at.y, 40 * item.xf.s, 40 * item.xf.s);
        }
        if (painter) {
            BufferPainter to(*this, ppp, half_w, half_h);
            Canvas canvas(to);
            painter->DrawUserArea(canvas, host, item.tag, *item.element, area);
            return;
        }
        Box b = Px(area);
        p.BeginPath();
        p.Rect(b.x + 0.5f, b.y + 0.5f, std::max(1.0f, b.w - 1), std::max(1.0f, b.h - 1));
        p.StrokeColor(WithAlpha(kWhite, 0.28));
        p.Stroke(1);
    }

    const UIHost& host;
    PaintBuffer& p;
    float ppp;
    bool labels;
    float half_w, half_h;
    const GlyphAtlas& atlas;
    unsigned atlas_loaded;
    std::deque<GlyphRun> glyphs; // this frame's: a deque keeps each where it was made
    PaintBuffer live;            // a kept picture's glyphs
    // The opaque picture recorded last: where its operations begin, and its pixels.
    struct OpaqueAt {
        size_t from = SIZE_MAX;
        Box box;
    } opaque_at;
};

web::Color Of(reef::Color c) {
    auto v = [](double x) { return uint8_t(std::lround(255 * std::clamp(x, 0.0, 1.0))); };
    return {v(c.r), v(c.g), v(c.b), v(c.a)};
}

BufferPainter::BufferPainter(Recorder& r, float ppp, float half_w, float half_h)
    : r_(r), p_(r.p), m_{ppp, 0, 0, ppp, half_w * ppp, half_h * ppp} {
    p_.Save();
    p_.Transform(float(m_.a), 0, 0, float(m_.d), float(m_.e), float(m_.f));
}
BufferPainter::BufferPainter(Recorder& r, PaintBuffer* live) : r_(r), p_(r.p), roles_(true), live_(live) {
    p_.Save();
}
BufferPainter::~BufferPainter() {
    while (depth_ > 0) Restore();
    p_.Restore();
}
void BufferPainter::Save() {
    p_.Save();
    saved_.push_back(m_);
    clipped_saved_.push_back(clipped_);
    ++depth_;
}
void BufferPainter::Restore() {
    if (depth_ == 0) return;
    p_.Restore();
    m_ = saved_.back();
    saved_.pop_back();
    clipped_ = clipped_saved_.back();
    clipped_saved_.pop_back();
    --depth_;
}
void BufferPainter::Transform(const Affine& m) {
    p_.Transform(float(m.a), float(m.b), float(m.c), float(m.d), float(m.e), float(m.f));
    m_ = m_ * m;
}
void BufferPainter::BeginPath() {
    path_run_.reset();
    p_.BeginPath();
}
void BufferPainter::MoveTo(double x, double y) {
    p_.MoveTo(float(x), float(y));
}
void BufferPainter::LineTo(double x, double y) {
    p_.LineTo(float(x), float(y));
}
void BufferPainter::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    p_.CurveTo(float(c1x), float(c1y), float(c2x), float(c2y), float(x), float(y));
}
void BufferPainter::Arc(double cx, double cy, double r, double from, double to) {
    p_.Arc(float(cx), float(cy), float(r), float(from), float(to));
}
void BufferPainter::ClosePath() {
    p_.ClosePath();
}
void BufferPainter::Rect(double x, double y, double w, double h) {
    p_.Rect(float(x), float(y), float(w), float(h));
}
void BufferPainter::RoundRect(double x, double y, double w, double h, double r) {
    Rounded(p_, {float(x), float(y), float(w), float(h)}, float(r));
}
void BufferPainter::Ellipse(double cx, double cy, double rx, double ry) {
    p_.Ellipse(float(cx), float(cy), float(rx), float(ry));
}
template <class F> void BufferPainter::Style(PaintBuffer& style, F&& set) {
    size_t from = p_.size();
    set();
    if (!live_) return;
    style.Clear();
    style.Append(p_, from, p_.size());
}
void BufferPainter::Fill(reef::Color c) {
    Style(fill_style_, [&] { p_.FillColor(Of(c)); });
    if (GlyphFill()) return;
    Drawn();
    p_.Fill();
}
void BufferPainter::Fill(const Gradient& g) {
    Stop stops[Gradient::kMaxStops];
    int n = std::clamp(g.count, 0, Gradient::kMaxStops);
    for (int i = 0; i < n; ++i) stops[i] = {float(g.stops[size_t(i)].at), Of(g.stops[size_t(i)].color)};
    Style(fill_style_, [&] {
        if (g.kind == Gradient::Kind::Radial)
            p_.RadialGradient(float(g.x0), float(g.y0), float(g.r0), float(g.x1), float(g.y1), float(g.r1),
                              std::span<const Stop>(stops, size_t(n)));
        else
            p_.LinearGradient(float(g.x0), float(g.y0), float(g.x1), float(g.y1),
                              std::span<const Stop>(stops, size_t(n)));
    });
    if (GlyphFill()) return;
    Drawn();
    p_.Fill();
}
void BufferPainter::Stroke(reef::Color c, const StrokeStyle& style) {
    Style(stroke_style_, [&] { p_.StrokeColor(Of(c)); });
    if (path_run_) {
        outlined_ = path_run_; // the glyph operation outlines it, the width its own
        return;
    }
    Drawn();
    p_.Stroke(float(style.width));
}
void BufferPainter::RunPath(const TextRun& run, double x, double y) {
    if (run.layout) path_run_ = RunAt{&run, x, y};
}
bool BufferPainter::GlyphFill() {
    if (!path_run_) return false;
    GlyphOp(*path_run_, outlined_ && *outlined_ == *path_run_);
    return true;
}
void BufferPainter::GlyphOp(const RunAt& at, bool outlined) {
    const auto& g = *static_cast<const GlyphRun*>(at.run->layout);
    const float w = float(g.run.w), h = float(g.run.h);
    if (g.flags & text::kEmoji) {
        const AtlasGlyph* a = r_.atlas.Find(g.text, w, h, r_.atlas_loaded);
        if (a) { // a picture: in a kept picture's body too
            Drawn();
            const Placement d = Place(*a, float(at.x), float(at.y), w, h);
            p_.Image(uint32_t(a->scale), a->x, a->y, a->w, a->h, d.x, d.y, d.w, d.h);
        }
        // Until the page has decoded an atlas an emoji is left out (the frame is drawn whole once it has),
        // rather than written in whatever font the machine has for it.
        if (a || (r_.atlas_loaded == 0 && render::look::HasEmoji(g.text))) {
            if (outlined) outlined_.reset();
            return;
        }
    }
    PaintBuffer* to = &p_;
    if (live_) { // out of the picture, in the styles it is drawn in
        apart_ = apart_ && !clipped_ && groups_.empty() && m_ == Affine{};
        glyphs_out_ = true;
        live_->Append(fill_style_, 0, fill_style_.size());
        if (outlined) live_->Append(stroke_style_, 0, stroke_style_.size());
        to = live_;
    }
    to->Glyph(float(at.x), float(at.y), w, h, g.flags | (outlined ? text::kOutline : 0), g.text);
    if (outlined) outlined_.reset();
}
void BufferPainter::Clip() {
    clipped_ = true;
    p_.ClipPath();
}
void BufferPainter::Clear(reef::Color c) {
    Drawn();
    p_.ClearTo(Of(c));
}
void BufferPainter::BeginGroup() {
    Save();
    groups_.push_back(p_.size());
}
void BufferPainter::EndGroup(double alpha) {
    if (groups_.empty()) return;
    p_.InsertAlpha(groups_.back(), float(alpha)); // the group's alpha, from its start
    groups_.pop_back();
    Restore();
}
template <class F> void BufferPainter::InPixels(F&& draw) {
    // The inverse of the current transform, so that what follows lies in canvas pixels.
    double det = m_.a * m_.d - m_.b * m_.c;
    if (det == 0) return;
    Affine inv{m_.d / det, -m_.b / det, -m_.c / det, m_.a / det, 0, 0};
    inv.e = -(inv.a * m_.e + inv.c * m_.f);
    inv.f = -(inv.b * m_.e + inv.d * m_.f);
    p_.Save();
    p_.Transform(float(inv.a), float(inv.b), float(inv.c), float(inv.d), float(inv.e), float(inv.f));
    draw();
    p_.Restore();
}
void BufferPainter::Frame(std::string_view sheet, int frame, double cx, double cy, double scale) {
    Drawn();
    Piece piece = Resolve(r_.host.Sheets(), sheet, frame, false, nullptr);
    float k = Scale() * float(scale);
    float w = piece.info.w * k, h = piece.info.h * k;
    float x = float(m_.X(cx, cy)), y = float(m_.Y(cx, cy));
    InPixels([&] { r_.DrawPieceAt({x - w / 2, y - h / 2, w, h}, k, piece, sheet, 1, false); });
}
void BufferPainter::ShowRun(const TextRun& run, double x, double y, reef::Color c) {
    if (roles_) {
        if (!run.layout) return;
        Style(fill_style_, [&] { p_.FillColor(Of(c)); });
        const RunAt at{&run, x, y};
        GlyphOp(at, outlined_ && *outlined_ == at);
        return;
    }
    float k = Scale();
    float px = float(m_.X(x, y)), py = float(m_.Y(x, y));
    InPixels([&] { r_.Run(px, py, float(run.h / 1.17) * k, text::kAnchorTop, 0, run.text, Of(c), {}, 0); });
}
void BufferPainter::Text(std::string_view text, double x, double y, double size, reef::Color c) {
    float k = Scale();
    float px = float(m_.X(x, y)), py = float(m_.Y(x, y));
    InPixels([&] { r_.Run(px, py, float(size) * k, text::kAlignCentre, 0, text, Of(c), {}, 0); });
}

} // namespace

void FrameRecorder::SetAtlasScales(unsigned loaded) {
    if (loaded == atlas_loaded_) return;
    if (atlas_.empty()) {
        // C's files: the streams would double the wasm's size for one small read.
        std::string text, error;
        FILE* in = std::fopen("/assets/glyphs.tsv", "rb");
        char chunk[4096];
        for (size_t n; in && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, n);
        if (!in || std::ferror(in))
            std::fprintf(stderr, "reefui: /assets/glyphs.tsv: cannot be read; icons are drawn as texts\n");
        else if (!atlas_.Parse(text, "/assets/glyphs.tsv", &error))
            std::fprintf(stderr, "reefui: %s; icons are drawn as texts\n", error.c_str());
        if (in) std::fclose(in);
    }
    atlas_loaded_ = loaded;
    Forget();
}

const std::vector<uint32_t>* FrameRecorder::Record(const UIHost& host, const WorldPainter* painter,
                                                   float pixels_per_point, float left, float top,
                                                   int canvas_w, int canvas_h, bool labels) {
    BuildDrawList(host, list_);
    pieces_.Clear();
    Recorder r(host, pieces_, pixels_per_point, labels, atlas_, atlas_loaded_);
    after_.Clear();
    after_.width = int(std::lround(host.GetScreenWidth() * pixels_per_point));
    after_.height = int(std::lround(host.GetScreenHeight() * pixels_per_point));
    after_.scale = pixels_per_point;
    const Color background = list_.world ? kSea : kNoWorld;
    after_.background = background.word();
    const PixelRect screen{0, 0, after_.width, after_.height};

    // One shot per piece: the words it was recorded as, and the pixels it can touch.
    auto shoot = [&](size_t from, PixelRect bounds) {
        if (pieces_.size() == from) return;
        render::Shot& shot = after_.Add(pieces_.WordsOf(from, pieces_.size()));
        shot.bounds = bounds.intersected(screen);
        after_.Seal(shot);
    };
    if (list_.world && painter) {
        size_t from = pieces_.size();
        {
            BufferPainter to(r, pixels_per_point, r.half_w, r.half_h);
            Canvas canvas(to);
            painter->DrawWorld(canvas, host);
        }
        shoot(from, screen);
    }
    // A scrim dims the whole screen drawn before it: a piece of its own.
    size_t scrim = 0;
    auto scrims_until = [&](size_t index) {
        for (; scrim < list_.scrims.size() && list_.scrims[scrim].before <= index; ++scrim) {
            size_t from = pieces_.size();
            pieces_.BeginPath();
            pieces_.Rect(0, 0, float(after_.width), float(after_.height));
            pieces_.FillColor(kScrim);
            pieces_.Fill();
            shoot(from, screen);
        }
    };
    // Whether the first piece paints the whole canvas opaque (a backdrop covering it, drawn first), so that
    // there is nothing to clear beneath it.
    bool covered = false, first = pieces_.size() == 0;
    auto covers_canvas = [&](const Box& b) {
        return b.x + left <= 0 && b.y + top <= 0 && b.x + b.w + left >= float(canvas_w) &&
               b.y + b.h + top >= float(canvas_h);
    };
    // In the list's order, which decides what hides what.
    for (size_t i = 0; i < list_.items.size(); ++i) {
        scrims_until(i);
        const DrawItem* item = &list_.items[i];
        size_t from = pieces_.size();
        pieces_.Save();
        Box clip = r.Px(item->clip);
        pieces_.BeginPath();
        pieces_.Rect(clip.x, clip.y, clip.w, clip.h);
        pieces_.ClipPath();
        size_t drawn = pieces_.size();
        PixelRect bounds = r.Pixels(item->clip, 0);
        switch (item->element->kind()) {
        case ElementKind::Image:
        case ElementKind::Animation:
        case ElementKind::ImageGage:
        case ElementKind::ImageSlideGage: bounds = bounds.intersected(r.Image(*item)); break;
        case ElementKind::Text: r.Text(*item); break;
        case ElementKind::NumberFont: r.Number(*item); break;
        case ElementKind::UserRender: r.UserArea(*item, painter); break;
        default: break;
        }
        if (pieces_.size() == drawn) {
            pieces_.Truncate(from); // nothing drawn: no piece
            continue;
        }
        if (first)
            covered = from == 0 && r.opaque_at.from == drawn && covers_canvas(clip) &&
                      covers_canvas(r.opaque_at.box);
        first = false;
        pieces_.Restore();
        shoot(from, bounds);
    }
    scrims_until(list_.items.size());

    render::FindDamage(before_, after_, damage_);
    std::swap(before_, after_);
    if (damage_.empty()) return nullptr;

    // The frame: within the damage, cleared to the background (unless the first piece paints it all),
    // every piece played. A whole frame clears the whole canvas, the bands beside a screen of another
    // shape too.
    out_.Clear();
    out_.Save();
    out_.Transform(1, 0, 0, 1, left, top);
    if (!damage_.whole) {
        out_.BeginPath();
        for (const PixelRect& d : damage_.rects)
            out_.Rect(float(d.x0), float(d.y0), float(d.w()), float(d.h()));
        out_.ClipPath();
    }
    if (!covered) out_.ClearTo(background);
    out_.Append(pieces_, 0, pieces_.size());
    out_.Restore();
    return &out_.Finish();
}

} // namespace reef::web
