// The rasteriser: the host's draw list onto a cairo image surface, texts laid out with pango.
//
// Points come in with the origin at the screen centre and y up; this file alone turns them into pixels
// (origin at the top left, y down). Every element is drawn in device space: its screen transform gives
// the pixel position of its origin and the pixels per local point, so texts are laid out at the size they
// are shown and never stretched.
#include "render/render.h"

#include "render/cairo_canvas.h"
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
constexpr double kVeilAlpha = 0.15;       // a placeholder backdrop laid over its panel's content
constexpr double kBackdropShare = 0.3;    // a frame covering this share of the screen is a backdrop
constexpr double kHaloContrast = 0.22;    // below this difference in lightness a plain text gets a halo
constexpr float kOneLineShrink = 0.75f;   // a label wrapping in its box may shrink this far to fit one line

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

} // namespace

struct Renderer::Impl {
    PangoFontMap* font_map = nullptr;
    PangoContext* context = nullptr;
    std::unordered_map<const Element*, CachedText> texts;
    std::unordered_map<LabelKey, CachedLabel, LabelKeyHash> labels;
    std::unordered_map<LabelKey, CachedLabel, LabelKeyHash> glyphs; // laid-out glyphs; frame: width
    bool labels_shown = false;
    std::unordered_map<std::string, cairo_surface_t*> atlases; // nullptr: failed to load
    DrawList list;
    uint32_t frame = 0;
    bool context_ready = false; // pango's context has been updated from a cairo context
    std::function<void(const std::string&)>* on_warning = nullptr;

    // Per frame.
    cairo_t* cr = nullptr;
    const UIHost* host = nullptr;
    float ppp = 1, half_w = 480, half_h = 320;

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
        // Shrinking stops at 70 % of the size asked for, whatever made it.
        for (int round = 0; round < 3 && key.box_px > 0 && !t.one_line; ++round) {
            float fit = 1;
            if (t.w > key.box_px * 1.01f) fit = key.box_px / t.w;
            if (key.box_h_px > 0 && t.h > key.box_h_px * 1.05f)
                fit = std::min(fit, std::sqrt(key.box_h_px / t.h));
            if (fit >= 1 || size <= key.size_px * 0.7f) break;
            size = std::max(key.size_px * 0.7f, size * fit);
            Lay(t.layout, text, size, key, &t.w, &t.h);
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

    // Draws a laid-out text with its outline: the outline is stroked first, so it lies behind the glyphs.
    void ShowLayout(PangoLayout* layout, double x, double y, Rgba color, Rgba outline, double outline_px,
                    bool extra_bold, double size_px) {
        if (outline_px > 0 && outline.a > 0) {
            cairo_move_to(cr, x, y);
            pango_cairo_layout_path(cr, layout);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 2 * outline_px);
            SetColor(cr, outline);
            cairo_stroke(cr);
        }
        SetColor(cr, color);
        if (extra_bold) {
            // The system font has no heavier face than bold: thicken the glyphs by a stroke of their own
            // colour.
            cairo_move_to(cr, x, y);
            pango_cairo_layout_path(cr, layout);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, std::max(0.5, size_px * 0.045));
            cairo_stroke(cr);
        }
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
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
    // its colour, and a frame the catalogue lacks one with a dashed red edge. `veil` draws a plain box
    // translucent (see DrawImage). With labels asked for, the sheet and frame are written small in the
    // piece's top-left corner.
    void Placeholder(const PxRect& r, double px_per_pt, const Piece& p, std::string_view sheet, double fill,
                     bool veil, bool pressed) {
        if (p.info.known && p.info.role != Role::None && !veil) {
            look::DrawRole(cr, look::Box{r.x, r.y, r.w, r.h}, p.info, fill, pressed, IsBackdrop(p.info),
                           px_per_pt, [this](const std::string& glyph, bool title, double w, double h) {
                               return GlyphFor(glyph, title, w, h);
                           });
        } else {
            PlainBox(r, px_per_pt, p.info, fill, veil ? kVeilAlpha : kPieceAlpha);
        }
        if (labels_shown) Label(r, px_per_pt, p, sheet, veil ? kVeilAlpha : kPieceAlpha);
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
                   bool veil = false, bool pressed = false) {
        PxRect r = Px(screen);
        if (r.w <= 0 || r.h <= 0) return;
        if (!p.atlas) {
            Placeholder(r, px_per_pt, p, sheet, fill, veil, pressed);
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

    // The mean lightness (0 to 1) of what is drawn so far in a pixel box, from a sparse grid of samples;
    // -1 when the box lies off the image.
    double LuminanceUnder(double x, double y, double w, double h) const {
        cairo_surface_t* target = cairo_get_target(cr);
        cairo_surface_flush(target);
        const unsigned char* data = cairo_image_surface_get_data(target);
        int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
        int stride = cairo_image_surface_get_stride(target);
        if (!data) return -1;
        double sum = 0;
        int n = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 9; ++i) {
                int px = int(x + w * (i + 0.5) / 9), py = int(y + h * (j + 0.5) / 4);
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                uint32_t v = *reinterpret_cast<const uint32_t*>(data + size_t(py) * stride + size_t(px) * 4);
                sum += Luminance(Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255});
                ++n;
            }
        return n ? sum / n : -1;
    }

    bool IsBackdrop(const FrameInfo& info) const {
        return double(info.w) * info.h > kBackdropShare * 4.0 * half_w * half_h;
    }

    // Real art of a full-screen frame has windows where the content it is laid over shows through; its
    // placeholder cannot. So a backdrop-sized placeholder that a panel draws over its own content (texts,
    // icons, buttons placed earlier, whose position it covers) is drawn translucent, and opaque otherwise.
    bool CoversContent(const DrawItem* begin, const DrawItem* item, const Rect& area) const {
        for (const DrawItem* it = item; it != begin && (it - 1)->tag == item->tag;) {
            --it;
            Vec2 at = it->xf.apply(Vec2{0, 0});
            if (!area.contains(at)) continue;
            if (it->element->kind() == ElementKind::Image) {
                const char* sheet = it->element->sheet_name();
                const auto* data = it->element->as<ImageData>();
                if (IsBackdrop(host->Sheets().Frame(sheet ? sheet : "", data ? data->frame : 0))) continue;
            }
            return true;
        }
        return false;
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
    void DrawImage(const DrawItem& item, const DrawItem* first) {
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
        bool veil = !p.atlas && IsBackdrop(p.info) && CoversContent(first, &item, area);
        DrawPiece(area, px_per_pt, p, sheet, fill, veil, p.info.role == Role::Button && HeldByTouch(e));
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

    void DrawText(const DrawItem& item) {
        const auto* t = item.element->as<TextData>();
        if (!t) return;
        double k = item.xf.s * ppp;
        TextKeyView key{t->text,   float(t->size * k), float(t->box_w * k), float(t->box_h * k),
                        t->weight, t->align,           t->layout_serial};
        CachedText& laid = TextFor(item.element, key);
        Vec2 at = item.xf.apply(Vec2{0, 0});
        double px = PxX(at.x), py = PxY(at.y);
        double bw = t->box_w > 0 ? t->box_w * k : laid.w;
        double bh = t->box_h > 0 ? t->box_h * k : laid.h;
        static constexpr double kFromLeft[] = {0, 0.5, 1}; // ALIGN_HORIZONTAL_*: left, centre, right
        static constexpr double kFromTop[] = {0.5, 0, 1};  // ALIGN_VERTICAL_*: centre, top, bottom
        double left = px - kFromLeft[std::min<int>(t->pos_h, 2)] * bw;
        double top = py - kFromTop[std::min<int>(t->pos_v, 2)] * bh;
        // Inside a taller box the lines sit where the box is anchored: at its top, middle or bottom.
        top += kFromTop[std::min<int>(t->pos_v, 2)] * (bh - laid.h);
        if (laid.one_line) left += kFromLeft[std::min<int>(t->align, 2)] * (bw - laid.w);
        if (!Overlaps(left, top, std::max(bw, double(laid.w)), std::max(bh, double(laid.h)), item.clip))
            return;
        Rgba outline = t->back;
        double outline_px = t->stroke * k;
        if (outline.a > 0 && t->stroke <= 0) outline_px = 1.5 * k; // an outline colour alone still outlines
        if (outline_px <= 0 || outline.a == 0) {
            // A text without an outline over what barely differs from it (placeholder art, the world the
            // game draws) gets a soft halo of the opposite lightness, so that it stays readable.
            double under = LuminanceUnder(left, top + laid.h * 0.15, laid.w, laid.h * 0.7);
            double own = Luminance(t->color);
            if (under >= 0 && std::abs(under - own) < kHaloContrast && t->color.a > 0) {
                outline = own > 0.5 ? Rgba{0, 0, 0, 150} : Rgba{255, 255, 255, 150};
                outline_px = std::max(1.0, t->size * k * 0.08);
            }
        }
        ShowLayout(laid.layout, left, top, t->color, outline, outline_px, t->weight >= 2, t->size * k);
    }

    void DrawNumber(const DrawItem& item) {
        const auto* n = item.element->as<NumberData>();
        if (!n) return;
        double k = item.xf.s * ppp;
        double size_px = kNumberSize * std::max(0, n->scale) / 100.0 * k;
        if (size_px < 1) return;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", n->number);
        TextKeyView key{digits, float(size_px), 0, 0, 1, 0, 0};
        CachedText& laid = TextFor(item.element, key);
        Vec2 at = item.xf.apply(Vec2{0, 0});
        double px = PxX(at.x), py = PxY(at.y);
        double left = n->align == 0 ? px - laid.w : n->align == 1 ? px : px - laid.w / 2;
        if (!Overlaps(left, py - laid.h / 2, laid.w, laid.h, item.clip)) return;
        ShowLayout(laid.layout, left, py - laid.h / 2, Rgba{255, 255, 255, 255}, Rgba{20, 30, 50, 255},
                   std::max(1.0, size_px * 0.09), true, size_px);
    }

    void DrawUserArea(const DrawItem& item, const WorldPainter* painter, CairoCanvas& canvas) {
        Rect area = item.xf.apply(host->LocalBounds(item.element));
        if (area.empty()) {
            Vec2 at = item.xf.apply(Vec2{0, 0});
            area = Rect::Centered(at.x, at.y, 40 * item.xf.s, 40 * item.xf.s);
        }
        if (painter) {
            canvas.Reset();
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

        SetColor(cr, items.world ? kSea : kNoWorld);
        cairo_paint(cr);
        if (items.world && painter) {
            painter->DrawWorld(canvas, h);
            canvas.Reset();
        }

        bool clipped = false;
        Rect clip;
        for (const DrawItem& item : items.items) {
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
            case ElementKind::ImageSlideGage: DrawImage(item, items.items.data()); break;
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
// A program's messages are its own: the check does not add a table of the suppressions it used to them.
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
