// The rasteriser: the host's draw list onto a cairo image surface, texts laid out with pango.
//
// Points come in with the origin at the screen centre and y up; this file alone turns them into pixels
// (origin at the top left, y down). Every element is drawn in device space: its screen transform gives
// the pixel position of its origin and the pixels per local point, so texts are laid out at the size they
// are shown and never stretched.
#include "render/render.h"

#include "render/cairo_canvas.h"
#include "render/layout_check.h"
#include "render/look.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace reef::render {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr Rgba kSea{29, 95, 138, 255};    // the world when no painter draws it
constexpr Rgba kNoWorld{10, 14, 22, 255}; // beneath a full-screen panel
constexpr float kNumberSize = 26;         // digits of a number font at scale 100, in points
constexpr uint32_t kEvictEvery = 120;     // frames between sweeps of the layout caches
constexpr double kPieceAlpha = 1.0;       // placeholder art
constexpr double kBackdropShare = 0.3;    // a frame covering this share of the screen is a backdrop
constexpr double kHaloContrast = 3.5; // below this contrast ratio with what lies beneath, a text gets a halo
constexpr float kOneLineShrink = 0.75f; // a label wrapping in its box may shrink this far to fit one line
constexpr float kLeastShrink = 0.6f;    // a text in a box shrinks no further than this to fit it

bool Contains(std::string_view s, char c) {
    return s.find(c) != std::string_view::npos;
}

void SetColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

Rgba FromHex(uint32_t rgb, uint8_t alpha = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}

float Luminance(Rgba c) {
    return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
}

Rgba Darker(Rgba c, float f) {
    return {uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a};
}

using look::RoundedRect;

// Text is handed to pango as UTF-8; anything else is mended rather than refused.
std::string ValidUtf8(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

PangoWeight WeightOf(uint8_t weight) {
    switch (weight) {
    case 1: return PANGO_WEIGHT_BOLD;
    case 2: return PANGO_WEIGHT_ULTRABOLD;
    default: return PANGO_WEIGHT_NORMAL;
    }
}

PangoAlignment AlignmentOf(uint8_t align) {
    switch (align) {
    case 1: return PANGO_ALIGN_CENTER;
    case 2: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
    }
}

// What a laid-out text depends on; a layout is made again only when one of these changes.
template <class Str> struct BasicTextKey {
    Str text;
    float size_px = 0;
    float box_px = 0, box_h_px = 0; // the render box; 0: none
    uint8_t weight = 0, align = 0;
    uint32_t serial = 0;
};
using TextKey = BasicTextKey<std::string>;
using TextKeyView = BasicTextKey<std::string_view>;

bool Matches(const TextKey& held, const TextKeyView& want) {
    return held.size_px == want.size_px && held.box_px == want.box_px && held.box_h_px == want.box_h_px &&
           held.weight == want.weight && held.align == want.align && held.serial == want.serial &&
           held.text == want.text;
}

struct CachedText {
    TextKey key;
    PangoLayout* layout = nullptr;
    float w = 0, h = 0;    // logical size in pixels
    bool one_line = false; // a boxed text set on one line without wrapping: its box aligns it
    uint32_t used = 0;
};

struct LabelKey {
    size_t sheet_hash;
    int frame;
    int size_q; // font size in quarter pixels
    bool operator==(const LabelKey&) const = default;
};
struct LabelKeyHash {
    size_t operator()(const LabelKey& k) const {
        return k.sheet_hash ^ (size_t(k.frame) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.size_q) << 20);
    }
};
struct CachedLabel : CachedText {
    std::string sheet;
};

// A text laid out and placed, ready to be shown: pixels, the layout's top-left corner.
struct PlacedText {
    PangoLayout* layout = nullptr;
    double left = 0, top = 0;
    Rgba color, outline;
    double outline_px = 0;
    bool extra_bold = false;
    double size_px = 0;
};

} // namespace

struct Renderer::Impl : CanvasObserver {
    PangoFontMap* font_map = nullptr;
    PangoContext* context = nullptr;
    std::unordered_map<const Element*, CachedText> texts;
    std::unordered_map<LabelKey, CachedLabel, LabelKeyHash> labels;
    std::unordered_map<LabelKey, CachedLabel, LabelKeyHash> glyphs; // laid-out glyphs; frame: width
    bool labels_shown = false;
    std::unordered_map<std::string, cairo_surface_t*> atlases; // nullptr: failed to load
    DrawList list;
    std::vector<const DrawItem*> order; // the list's items in the order they are drawn
    uint32_t frame = 0;
    bool context_ready = false; // pango's context has been updated from a cairo context
    std::function<void(const std::string&)>* on_warning = nullptr;

    // Per frame.
    cairo_t* cr = nullptr;
    const UIHost* host = nullptr;
    float ppp = 1, half_w = 480, half_h = 320;

    // The layout check's trace (not owned), and where the game is painting: the panel and user-render area
    // (tag 0: the world) and its clip.
    DrawTrace* trace = nullptr;
    size_t noted = 0;
    int painting_tag = 0, painting_area = 0;
    Rect painting_clip;

    Impl() {
        font_map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(font_map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
    ~Impl() {
        for (auto& [e, t] : texts) g_object_unref(t.layout);
        for (auto& [k, t] : labels) g_object_unref(t.layout);
        for (auto& [k, t] : glyphs) g_object_unref(t.layout);
        for (auto& [path, surface] : atlases)
            if (surface) cairo_surface_destroy(surface);
        g_object_unref(context);
        g_object_unref(font_map);
    }

    // --- Coordinates ----------------------------------------------------------------------------
    double PxX(float x) const { return (x + half_w) * ppp; }
    double PxY(float y) const { return (half_h - y) * ppp; }
    struct PxRect {
        double x, y, w, h;
    };
    PxRect Px(const Rect& r) const {
        return {PxX(r.x0), PxY(r.y1), r.w() * double(ppp), r.h() * double(ppp)};
    }
    // Whether a pixel box, grown by a margin for outlines, meets a clip given in points.
    bool Overlaps(double x, double y, double w, double h, const Rect& clip) const {
        PxRect c = Px(clip);
        double m = 8 * ppp;
        return x - m < c.x + c.w && x + w + m > c.x && y - m < c.y + c.h && y + h + m > c.y;
    }
    bool IsScreen(const Rect& r) const {
        return r.x0 <= -half_w && r.y0 <= -half_h && r.x1 >= half_w && r.y1 >= half_h;
    }

    // --- Text layouts ---------------------------------------------------------------------------
    void Lay(PangoLayout* layout, std::string_view text, float size_px, const TextKeyView& key, float* w,
             float* h) {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family_static(font, kFontFamily);
        pango_font_description_set_weight(font, WeightOf(key.weight));
        pango_font_description_set_absolute_size(font, std::max(1.0f, size_px) * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        if (key.box_px > 0) {
            pango_layout_set_width(layout, static_cast<int>(key.box_px * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        } else {
            pango_layout_set_width(layout, -1);
        }
        pango_layout_set_alignment(layout, AlignmentOf(key.align));
        pango_layout_set_height(layout, -1);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        *w = float(logical.width) / PANGO_SCALE;
        *h = float(logical.height) / PANGO_SCALE;
    }

    // Lays a text out in its render box. Lines wrap at word boundaries; a word wider than the box, or lines
    // taller than it, make the glyphs smaller, down to 70 % of their size, so that a text stays whole and
    // clear of its neighbours rather than spilling over them.
    void Fill(CachedText& t, const TextKeyView& key) {
        if (!t.layout) t.layout = pango_layout_new(context);
        std::string text = ValidUtf8(key.text);
        float size = key.size_px;
        t.one_line = false;
        Lay(t.layout, text, size, key, &t.w, &t.h);
        if (key.box_px > 0 && pango_layout_get_line_count(t.layout) > 1) {
            // A short label that only just misses one line is set a little smaller on one line: two lines
            // of a label run into the rows beside it.
            pango_layout_set_width(t.layout, -1);
            PangoRectangle natural;
            pango_layout_get_extents(t.layout, nullptr, &natural);
            float one_line = float(natural.width) / PANGO_SCALE;
            if (one_line > 0 && key.box_px / one_line >= kOneLineShrink && !Contains(text, '\n')) {
                // Set unwrapped, so that rounding in the glyph widths cannot break the line after all;
                // DrawText aligns the line in its box.
                size = size * key.box_px / one_line;
                TextKeyView unboxed = key;
                unboxed.box_px = 0;
                Lay(t.layout, text, size, unboxed, &t.w, &t.h);
                t.one_line = true;
            } else {
                Lay(t.layout, text, size, key, &t.w, &t.h);
            }
        }
        // Shrinking stops at 60 % of the size asked for, whatever made it; lines that still do not fit the
        // box's height end in an ellipsis at its last line.
        for (int round = 0; round < 6 && key.box_px > 0 && !t.one_line; ++round) {
            float fit = 1;
            if (t.w > key.box_px * 1.01f) fit = key.box_px / t.w;
            if (key.box_h_px > 0 && t.h > key.box_h_px * 1.05f)
                fit = std::min(fit, std::sqrt(key.box_h_px / t.h));
            if (fit >= 1 || size <= key.size_px * kLeastShrink) break;
            size = std::max(key.size_px * kLeastShrink, size * std::min(fit, 0.97f));
            Lay(t.layout, text, size, key, &t.w, &t.h);
        }
        if (key.box_px > 0 && key.box_h_px > 0 && !t.one_line && t.h > key.box_h_px * 1.05f) {
            pango_layout_set_height(t.layout, static_cast<int>(key.box_h_px * PANGO_SCALE));
            pango_layout_set_ellipsize(t.layout, PANGO_ELLIPSIZE_END);
            PangoRectangle logical;
            pango_layout_get_extents(t.layout, nullptr, &logical);
            t.w = float(logical.width) / PANGO_SCALE;
            t.h = float(logical.height) / PANGO_SCALE;
        }
        t.key = TextKey{
            std::string(key.text), key.size_px, key.box_px, key.box_h_px, key.weight, key.align, key.serial};
    }

    CachedText& TextFor(const Element* e, const TextKeyView& key) {
        CachedText& t = texts[e];
        if (!t.layout || !Matches(t.key, key)) Fill(t, key);
        t.used = frame;
        return t;
    }

    CachedText& LabelFor(std::string_view sheet, int frame_index, float size_px) {
        LabelKey k{std::hash<std::string_view>()(sheet), frame_index, int(std::lround(size_px * 4))};
        CachedLabel& t = labels[k];
        if (!t.layout || t.sheet != sheet) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " %d", frame_index);
            t.sheet = std::string(sheet);
            std::string text = t.sheet + buf;
            Fill(t, TextKeyView{text, k.size_q / 4.0f, 0, 0, 0, 0, 0});
        }
        t.used = frame;
        return t;
    }

    // A glyph laid out to fit w x h pixels, kept while it is drawn.
    PangoLayout* GlyphFor(const std::string& glyph, bool title, double w, double h) {
        LabelKey k{std::hash<std::string_view>()(glyph) ^ (title ? 0x51ed270b27d6b5ull : 0),
                   int(std::lround(w * 4)), int(std::lround(h * 4))};
        CachedLabel& t = glyphs[k];
        if (!t.layout || t.sheet != glyph) {
            if (t.layout) g_object_unref(t.layout);
            t.layout = look::LayGlyph(context, glyph, title, w, h);
            t.sheet = glyph;
        }
        t.used = frame;
        return t.layout;
    }

    template <class Map> void Sweep(Map& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame - it->second.used > kEvictEvery) {
                g_object_unref(it->second.layout);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws a placed text with its outline: the outline is stroked first, so it lies behind the glyphs.
    void ShowText(const PlacedText& p) {
        if (p.outline_px > 0 && p.outline.a > 0) {
            cairo_move_to(cr, p.left, p.top);
            pango_cairo_layout_path(cr, p.layout);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 2 * p.outline_px);
            SetColor(cr, p.outline);
            cairo_stroke(cr);
        }
        SetColor(cr, p.color);
        if (p.extra_bold) {
            // The system font has no heavier face than bold: thicken the glyphs by a stroke of their own
            // colour.
            cairo_move_to(cr, p.left, p.top);
            pango_cairo_layout_path(cr, p.layout);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, std::max(0.5, p.size_px * 0.045));
            cairo_stroke(cr);
        }
        cairo_move_to(cr, p.left, p.top);
        pango_cairo_show_layout(cr, p.layout);
    }

    // --- Measuring, for the layout check ----------------------------------------------------------
    Rect ToPoints(double x, double y, double w, double h) const {
        return {float(x / ppp - half_w), float(half_h - (y + h) / ppp), float((x + w) / ppp - half_w),
                float(half_h - y / ppp)};
    }

    // The inked area of each line of a layout shown with its top-left corner at (left, top) pixels, in
    // screen points; lines that ink nothing (blank ones) are left out.
    std::vector<Rect> InkLines(PangoLayout* layout, double left, double top) const {
        std::vector<Rect> lines;
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoRectangle ink;
            pango_layout_iter_get_line_extents(it, &ink, nullptr);
            if (ink.width > 0 && ink.height > 0)
                lines.push_back(ToPoints(left + double(ink.x) / PANGO_SCALE,
                                         top + double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE,
                                         double(ink.height) / PANGO_SCALE));
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        return lines;
    }

    // The median, by lightness, of the pixels drawn so far in an area given in points (sampled on a grid of
    // at most 48 by 16); transparent black when the area lies off the image.
    Rgba MedianUnder(const Rect& area) const {
        cairo_surface_t* target = cairo_get_target(cr);
        cairo_surface_flush(target);
        const unsigned char* data = cairo_image_surface_get_data(target);
        int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        int stride = cairo_image_surface_get_stride(target);
        PxRect r = Px(area);
        int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
        int x1 = std::min(width, int(std::ceil(r.x + r.w))), y1 = std::min(height, int(std::ceil(r.y + r.h)));
        if (!data || x1 <= x0 || y1 <= y0) return Rgba{0, 0, 0, 0};
        int step_x = std::max(1, (x1 - x0) / 48), step_y = std::max(1, (y1 - y0) / 16);
        std::vector<std::pair<float, Rgba>> samples;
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
    void NoteText(const Element* e, int tag, int area_id, std::string_view text, const PlacedText& p,
                  Vec2 position, const Rect& clip) {
        DrawnText t;
        t.element = e, t.tag = tag, t.area_id = area_id, t.text = std::string(text), t.position = position;
        t.ink = InkLines(p.layout, p.left, p.top);
        t.clip = clip, t.color = p.color, t.order = noted++;
        if (t.ink.empty()) return;
        Rgba under = MedianUnder(t.Ink().intersected(clip));
        t.outlined = p.outline_px > 0 && p.outline.a > 0;
        t.behind = t.outlined ? Blend(p.outline, under) : under;
        trace->texts.push_back(std::move(t));
    }

    void NoteArea(const Element* e, int tag, const Rect& area, bool opaque, bool image) {
        if (area.empty()) return;
        trace->areas.push_back(DrawnArea{e, tag, area, opaque, image, noted++});
    }

    static Rgba Blend(Rgba top, Rgba under) {
        double a = top.a / 255.0;
        auto mix = [a](uint8_t t, uint8_t u) { return uint8_t(std::lround(t * a + u * (1 - a))); };
        return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
    }

    // What a painter draws (CanvasObserver).
    void OnText(PangoLayout* layout, double left, double top, Rgba color) override {
        if (!trace) return;
        PlacedText p{layout, left, top, color, Rgba{0, 0, 0, 0}, 0, false, 0};
        const char* text = pango_layout_get_text(layout);
        Rect ink;
        for (const Rect& line : InkLines(layout, left, top)) ink = ink.united(line);
        NoteText(nullptr, painting_tag, painting_area, text ? text : "", p, {ink.cx(), ink.cy()},
                 painting_clip);
    }
    void OnFill(const Rect& area) override {
        if (trace) NoteArea(nullptr, painting_tag, area.intersected(painting_clip), true, false);
    }

    // --- Sheets ---------------------------------------------------------------------------------
    cairo_surface_t* Atlas(const std::string& path) {
        auto it = atlases.find(path);
        if (it != atlases.end()) return it->second;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            if (on_warning && *on_warning)
                (*on_warning)("atlas " + path + ": " + cairo_status_to_string(cairo_surface_status(surface)));
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        atlases.emplace(path, surface);
        return surface;
    }

    // One frame of a sheet, resolved: its size in points, colour, and where its art lies in an atlas.
    struct Piece {
        FrameInfo info;
        int frame = 0;
        cairo_surface_t* atlas = nullptr;
    };

    Piece Resolve(std::string_view sheet, int frame_index, bool animated, const ImageData* anim) {
        Piece p;
        p.frame = frame_index;
        const SheetInfo* si = host->Sheets().Find(sheet);
        if (animated && si && si->frames > 0 && si->fps > 0) {
            int step = si->frames - 1;
            if (anim && anim->playing)
                step = std::clamp(int(std::floor(anim->time * si->fps)), 0, si->frames - 1);
            p.frame = frame_index + step;
            p.info = si->anim_frame;
            auto it = si->frame.find(p.frame);
            if (it != si->frame.end())
                p.info = it->second;
            else if (!si->atlas.empty())
                p.info.sx = int(step * p.info.w), p.info.sy = 0;
        } else {
            p.info = host->Sheets().Frame(sheet, frame_index);
        }
        if (si && !si->atlas.empty() && p.info.sx >= 0 && p.info.sy >= 0) p.atlas = Atlas(si->atlas);
        return p;
    }

    // Placeholder art: each role drawn its own way (render/look.h); a frame without a role a rounded box of
    // its colour, and a frame the catalogue lacks one with a dashed red edge. With labels asked for, the
    // sheet and frame are written small in the piece's top-left corner.
    void Placeholder(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet, double fill,
                     bool pressed) {
        if (p.info.known && p.info.role != Role::None) {
            look::DrawRole(cr, look::Box{r.x, r.y, r.w, r.h}, p.info, fill, pressed, IsBackdrop(p.info),
                           px_per_pt, [this](const std::string& glyph, bool title, double w, double h) {
                               return GlyphFor(glyph, title, w, h);
                           });
        } else {
            PlainBox(r, px_per_pt, p.info, fill, kPieceAlpha);
        }
        if (labels_shown) Label(r, px_per_pt, p, sheet, kPieceAlpha);
    }

    // A frame without a role: a rounded rectangle of its colour; a gauge fills it from the left.
    void PlainBox(const PxRect& r, double px_per_pt, const FrameInfo& info, double fill, double alpha) {
        Rgba color = FromHex(info.color);
        double radius = std::min(8.0 * px_per_pt, std::min(r.w, r.h) / 5);
        RoundedRect(cr, r.x, r.y, r.w, r.h, radius);
        if (fill < 1) {
            // A gauge: a dim track, then the filled part.
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            cairo_rectangle(cr, r.x, r.y, r.w * fill, r.h);
            cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, 0.95);
            cairo_fill(cr);
            cairo_restore(cr);
            RoundedRect(cr, r.x, r.y, r.w, r.h, radius);
        } else {
            cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, alpha);
            cairo_fill_preserve(cr);
        }
        double edge = std::max(1.0, std::min(2.0, 1.5 * px_per_pt));
        cairo_set_line_width(cr, edge);
        if (!info.known) {
            static const double dash[] = {4, 3};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.9);
        } else {
            SetColor(cr, Darker(color, 0.55));
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    // The sheet-and-frame label: as large as fits, from 5 to 10 points, clipped to the piece.
    void Label(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet, double alpha) {
        Rgba color = FromHex(p.info.color);
        size_t chars = sheet.size() + 4;
        double label_pt = std::min({10.0, p.info.h / 3.0, p.info.w / (0.62 * chars)});
        label_pt = std::max(5.0, label_pt);
        double label_px = label_pt * px_per_pt;
        if (label_px < 3.5 || r.w < 6 || r.h < 6) return;
        CachedText& label = LabelFor(sheet, p.frame, float(label_px));
        bool light = Luminance(color) * alpha + 0.3 * (1 - alpha) > 0.5;
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        double pad = std::min(3.0 * px_per_pt, r.w / 8);
        cairo_move_to(cr, r.x + pad, r.y + pad * 0.6);
        if (light)
            cairo_set_source_rgba(cr, 0, 0, 0, 0.62);
        else
            cairo_set_source_rgba(cr, 1, 1, 1, 0.72);
        pango_cairo_show_layout(cr, label.layout);
        cairo_restore(cr);
    }

    // Draws one frame of a sheet into the screen rectangle `r` (points), `fill` of its width from the left.
    void DrawPiece(const Rect& screen, double px_per_pt, const Piece& p, std::string_view sheet, double fill,
                   bool pressed = false) {
        PxRect r = Px(screen);
        if (r.w <= 0 || r.h <= 0) return;
        if (!p.atlas) {
            Placeholder(r, px_per_pt, p, sheet, fill, pressed);
            return;
        }
        if (fill < 1) {
            RoundedRect(cr, r.x, r.y, r.w, r.h, std::min(r.w, r.h) / 4);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.w * fill, r.h);
        cairo_clip(cr);
        cairo_translate(cr, r.x, r.y);
        cairo_scale(cr, r.w / p.info.w, r.h / p.info.h);
        cairo_set_source_surface(cr, p.atlas, -p.info.sx, -p.info.sy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    bool IsBackdrop(const FrameInfo& info) const {
        return double(info.w) * info.h > kBackdropShare * 4.0 * half_w * half_h;
    }

    // Whether a piece covers all of its rectangle: placeholder art of the roles that fill their box (the
    // rounded corners aside); not real art, which may have windows, nor a gauge's track, an icon's or a
    // title's glyph alone, or a badge's disc.
    static bool Opaque(const Piece& p, bool gauge) {
        if (p.atlas || gauge) return false;
        switch (p.info.role) {
        case Role::None:
        case Role::Background:
        case Role::Sea:
        case Role::Panel:
        case Role::Button: return true;
        default: return false;
        }
    }

    bool IsBackdropItem(const DrawItem& item) const {
        const Element* e = item.element;
        if (e->kind() != ElementKind::Image) return false;
        const char* sheet = e->sheet_name();
        const auto* data = e->as<ImageData>();
        return IsBackdrop(host->Sheets().Frame(sheet ? sheet : "", data ? data->frame : 0));
    }

    // A panel's backdrop hides what lies beneath it and is drawn before the panel's own content: a backdrop
    // that a panel builds after content whose position it covers (texts, icons, buttons placed earlier) is
    // drawn just before the first of them, so that the panels beneath are hidden and the content stays.
    void OrderItems(const DrawList& list) {
        order.clear();
        const std::vector<DrawItem>& items = list.items;
        for (const DrawItem& item : items) order.push_back(&item);
        size_t run = 0; // where the current panel's items begin in `order`
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i]->tag != order[run]->tag) run = i;
            if (!IsBackdropItem(*order[i])) continue;
            const DrawItem* backdrop = order[i];
            Rect area = backdrop->xf.apply(host->LocalBounds(backdrop->element));
            size_t to = i;
            for (size_t j = run; j < i; ++j)
                if (!IsBackdropItem(*order[j]) && area.contains(order[j]->xf.apply(Vec2{0, 0}))) {
                    to = j;
                    break;
                }
            if (to < i)
                std::rotate(order.begin() + long(to), order.begin() + long(i), order.begin() + long(i) + 1);
        }
    }

    // Whether `e` is the face of the click element that a touch holds: the element or one beneath it.
    bool HeldByTouch(const Element* e) const {
        const Element* held = host->Pressed();
        if (!held || held->kind() != ElementKind::Click) return false;
        for (; e; e = e->parent())
            if (e == held) return true;
        return false;
    }

    // --- Items ----------------------------------------------------------------------------------
    void DrawImage(const DrawItem& item) {
        const Element* e = item.element;
        const auto* data = e->as<ImageData>();
        const char* sheet = e->sheet_name();
        if (!sheet) sheet = "";
        bool animated = e->kind() == ElementKind::Animation;
        Piece p = Resolve(sheet, data ? data->frame : 0, animated, data);
        Rect local = Rect::Centered(0, 0, p.info.w, p.info.h);
        if (item.xf.apply(local).intersected(item.clip).empty()) return; // off its page, off the screen
        double px_per_pt = item.xf.s * ppp;
        double fill = 1;
        bool gauge = e->kind() == ElementKind::ImageGage || e->kind() == ElementKind::ImageSlideGage;
        if (gauge && data) fill = std::clamp(data->gauge, 0, 100) / 100.0;
        Rect area = item.xf.apply(local);
        DrawPiece(area, px_per_pt, p, sheet, fill, p.info.role == Role::Button && HeldByTouch(e));
        if (trace) NoteArea(item.element, item.tag, area.intersected(item.clip), Opaque(p, gauge), true);
        if (e->kind() == ElementKind::ImageSlideGage) {
            // The knob the player drags, at the end of the fill.
            PxRect r = Px(item.xf.apply(local));
            double radius = std::max(3.0, r.h * 0.62);
            cairo_new_path(cr);
            cairo_arc(cr, r.x + r.w * fill, r.y + r.h / 2, radius, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.1, 0.15, 0.25, 0.9);
            cairo_set_line_width(cr, std::max(1.0, 1.5 * px_per_pt));
            cairo_stroke(cr);
        }
    }

    // Lays a text element out and places it; false when it lies wholly outside its clip.
    bool PlaceText(const DrawItem& item, const TextData& t, PlacedText& out) {
        double k = item.xf.s * ppp;
        TextKeyView key{t.text,   float(t.size * k), float(t.box_w * k), float(t.box_h * k),
                        t.weight, t.align,           t.layout_serial};
        CachedText& laid = TextFor(item.element, key);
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
        if (!Overlaps(left, top, std::max(bw, double(laid.w)), std::max(bh, double(laid.h)), item.clip))
            return false;
        out = PlacedText{laid.layout, left, top, t.color, t.back, t.stroke * k, t.weight >= 2, t.size * k};
        if (out.outline.a > 0 && t.stroke <= 0) out.outline_px = 1.5 * k; // an outline colour alone outlines
        if (out.outline_px <= 0 || out.outline.a == 0) {
            // A text without an outline over what barely differs from it (placeholder art, the world the
            // game draws) gets a soft halo of the opposite lightness, so that it stays readable.
            Rgba under = MedianUnder(ToPoints(left, top + laid.h * 0.15, laid.w, laid.h * 0.7));
            double own = Luminance(t.color);
            if (under.a > 0 && ContrastRatio(t.color, under) < kHaloContrast && t.color.a > 0) {
                out.outline = own > 0.5 ? Rgba{0, 0, 0, 150} : Rgba{255, 255, 255, 150};
                out.outline_px = std::max(1.0, t.size * k * 0.08);
            }
        }
        return true;
    }

    void DrawText(const DrawItem& item) {
        const auto* t = item.element->as<TextData>();
        PlacedText placed;
        if (!t || !PlaceText(item, *t, placed)) return;
        if (trace) NoteText(item.element, item.tag, 0, t->text, placed, item.xf.apply(Vec2{0, 0}), item.clip);
        ShowText(placed);
    }

    // A number font's digits, laid out and placed; false when they lie wholly outside the clip.
    bool PlaceNumber(const DrawItem& item, const NumberData& n, std::string_view digits, PlacedText& out) {
        double k = item.xf.s * ppp;
        double size_px = kNumberSize * std::max(0, n.scale) / 100.0 * k;
        if (size_px < 1) return false;
        TextKeyView key{digits, float(size_px), 0, 0, 1, 0, 0};
        CachedText& laid = TextFor(item.element, key);
        Vec2 at = item.xf.apply(Vec2{0, 0});
        double px = PxX(at.x), py = PxY(at.y);
        double left = n.align == 0 ? px - laid.w : n.align == 1 ? px : px - laid.w / 2;
        if (!Overlaps(left, py - laid.h / 2, laid.w, laid.h, item.clip)) return false;
        out = PlacedText{laid.layout,
                         left,
                         py - laid.h / 2,
                         Rgba{255, 255, 255, 255},
                         Rgba{20, 30, 50, 255},
                         std::max(1.0, size_px * 0.09),
                         true,
                         size_px};
        return true;
    }

    void DrawNumber(const DrawItem& item) {
        const auto* n = item.element->as<NumberData>();
        if (!n) return;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", n->number);
        PlacedText placed;
        if (!PlaceNumber(item, *n, digits, placed)) return;
        if (trace) NoteText(item.element, item.tag, 0, digits, placed, item.xf.apply(Vec2{0, 0}), item.clip);
        ShowText(placed);
    }

    void DrawUserArea(const DrawItem& item, const WorldPainter* painter, CairoCanvas& canvas) {
        Rect area = item.xf.apply(host->LocalBounds(item.element));
        if (area.empty()) {
            Vec2 at = item.xf.apply(Vec2{0, 0});
            area = Rect::Centered(at.x, at.y, 40 * item.xf.s, 40 * item.xf.s);
        }
        if (painter) {
            canvas.Reset();
            painting_tag = item.tag, painting_area = item.element->id(), painting_clip = item.clip;
            painter->DrawUserArea(canvas, *host, item.tag, *item.element, area);
            canvas.Reset();
            return;
        }
        PxRect r = Px(area);
        static const double dash[] = {5, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, std::max(1.0, r.w - 1), std::max(1.0, r.h - 1));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    void Draw(const UIHost& h, const DrawList& items, const WorldPainter* painter, Image& out, float scale) {
        host = &h;
        ppp = scale > 0 ? scale : 1;
        half_w = h.GetScreenWidth() / 2;
        half_h = h.GetScreenHeight() / 2;
        ++frame;
        const std::optional<PixelSize> size = ImageSize(h.GetScreenWidth(), h.GetScreenHeight(), ppp);
        if (!size) {
            out = Image{};
            if (on_warning && *on_warning)
                (*on_warning)("a screen of " + std::to_string(h.GetScreenWidth()) + " x " +
                              std::to_string(h.GetScreenHeight()) + " points at " + std::to_string(ppp) +
                              " pixels a point exceeds " + std::to_string(kMaxImageSide) +
                              " pixels a side; nothing is drawn");
            host = nullptr;
            return;
        }
        const int width = size->width, height = size->height;
        out.width = width;
        out.height = height;
        out.pixels.resize(size_t(width) * height);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cr = cairo_create(surface);
        // Every frame draws on a new cairo context with the same identity matrix and the same surface font
        // options, so pango's context is brought up to date once. Updating it on every frame marks it
        // changed each time, and every cached layout is then shaped anew when it is next shown.
        if (!context_ready) {
            pango_cairo_update_context(cr, context);
            context_ready = true;
        }

        CairoCanvas canvas(cr, h, ppp, [this](std::string_view sheet, int f, Vec2 c, float s) {
            Piece p = Resolve(sheet, f, false, nullptr);
            DrawPiece(Rect::Centered(c.x, c.y, p.info.w * s, p.info.h * s), s * ppp, p, sheet, 1);
        });

        if (trace) {
            trace->clear();
            trace->screen_w = h.GetScreenWidth(), trace->screen_h = h.GetScreenHeight();
            noted = 0;
            canvas.SetObserver(this);
        }
        SetColor(cr, items.world ? kSea : kNoWorld);
        cairo_paint(cr);
        if (items.world && painter) {
            painting_tag = 0, painting_area = 0, painting_clip = Rect::Centered(0, 0, 2 * half_w, 2 * half_h);
            painter->DrawWorld(canvas, h);
            canvas.Reset();
        }

        OrderItems(items);
        bool clipped = false;
        Rect clip;
        for (const DrawItem* drawn : order) {
            const DrawItem& item = *drawn;
            bool want = !IsScreen(item.clip);
            if (clipped && (!want || item.clip.x0 != clip.x0 || item.clip.y0 != clip.y0 ||
                            item.clip.x1 != clip.x1 || item.clip.y1 != clip.y1)) {
                cairo_restore(cr);
                clipped = false;
            }
            if (want && !clipped) {
                cairo_save(cr);
                PxRect r = Px(item.clip);
                cairo_rectangle(cr, r.x, r.y, r.w, r.h);
                cairo_clip(cr);
                clipped = true;
                clip = item.clip;
            }
            cairo_new_path(cr); // a text leaves a current point that the next path would start from
            switch (item.element->kind()) {
            case ElementKind::Image:
            case ElementKind::Animation:
            case ElementKind::ImageGage:
            case ElementKind::ImageSlideGage: DrawImage(item); break;
            case ElementKind::Text: DrawText(item); break;
            case ElementKind::NumberFont: DrawNumber(item); break;
            case ElementKind::UserRender: DrawUserArea(item, painter, canvas); break;
            default: break;
            }
        }
        if (clipped) cairo_restore(cr);

        cairo_destroy(cr);
        cr = nullptr;
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        if (frame % kEvictEvery == 0) {
            Sweep(texts);
            Sweep(labels);
            Sweep(glyphs);
        }
        host = nullptr;
    }
};

} // namespace reef::render

#ifdef REEFUI_SANITIZED
// What the leak check of every program leaves out, by library: only blocks that the system's libraries keep
// for the life of the process and free nowhere, which are not ours to mend. Fontconfig's caches, in every
// program that draws texts; the message bus's, which the window's SDL starts. Nothing of ours is left out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
// Loading the data opens fonts (every glyph the catalogue names is checked), so nearly every program meets
// those caches: the count of what was left out would end the error output of each.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace reef::render {

std::optional<PixelSize> ImageSize(float w, float h, float pixels_per_point) {
    auto side = [pixels_per_point](float points) -> std::optional<int> {
        const double pixels = double(points) * double(pixels_per_point);
        if (!std::isfinite(pixels) || pixels < 0 || pixels > kMaxImageSide) return std::nullopt;
        return std::max(1, int(std::lround(pixels)));
    };
    const std::optional<int> width = side(w), height = side(h);
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->on_warning = &on_warning;
}

void Renderer::SetLabels(bool shown) {
    impl_->labels_shown = shown;
}
Renderer::~Renderer() = default;

void Renderer::SetTrace(DrawTrace* trace) {
    impl_->trace = trace;
}

void Renderer::Render(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point) {
    BuildDrawList(host, impl_->list);
    impl_->Draw(host, impl_->list, painter, out, pixels_per_point);
}

void Renderer::Render(const UIHost& host, const DrawList& list, const WorldPainter* painter, Image& out,
                      float pixels_per_point) {
    impl_->Draw(host, list, painter, out, pixels_per_point);
}

void RenderScreen(const UIHost& host, const WorldPainter* painter, Image& out, float pixels_per_point,
                  bool labels) {
    Renderer renderer;
    renderer.SetLabels(labels);
    renderer.Render(host, painter, out, pixels_per_point);
}

} // namespace reef::render
