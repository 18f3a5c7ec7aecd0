// Text layout and fitting with pango.
#include "render/text_layout.h"

#include "render/cairo_painter.h"
#include "render/look.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace reef::render {

namespace {

constexpr uint32_t kEvictEvery = 120; // frames between sweeps of the layout caches
constexpr size_t kKeptGlyphs = 256;   // glyphs (and labels) held before those not drawn lately are let go

bool Contains(std::string_view s, char c) {
    return s.find(c) != std::string_view::npos;
}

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

// A run's layout: one of ours, as RunOf made the run.
PangoLayout* LayoutOf(const TextRun& run) {
    return static_cast<PangoLayout*>(const_cast<void*>(run.layout));
}

bool Matches(const TextKey& held, const TextKeyView& want) {
    return held.size_px == want.size_px && held.box_px == want.box_px && held.box_h_px == want.box_h_px &&
           held.weight == want.weight && held.align == want.align && held.serial == want.serial &&
           held.text == want.text;
}

} // namespace

PangoContext* NewTextContext(PangoFontMap* font_map) {
    PangoContext* context = pango_font_map_create_context(font_map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

TextLayouts::TextLayouts() {
    font_map_ = pango_cairo_font_map_new();
    context_ = NewTextContext(font_map_);
}

TextLayouts::~TextLayouts() {
    for (auto& [e, t] : texts_) g_object_unref(t.layout);
    for (auto& [k, t] : labels_) g_object_unref(t.layout);
    for (auto& [k, t] : glyphs_) g_object_unref(t.layout);
    if (measure_) g_object_unref(measure_);
    g_object_unref(context_);
    g_object_unref(font_map_);
}

void TextLayouts::NextFrame(std::string_view language) {
    ++frame_;
    if (language == language_) return;
    language_ = language;
    pango_context_set_language(context_, pango_language_from_string(language_.c_str()));
    // Layouts made in the old language keep their shapes until laid out again: let them all go.
    for (auto* map : {&labels_, &glyphs_}) {
        for (auto& [k, t] : *map) g_object_unref(t.layout);
        map->clear();
    }
    for (auto& [e, t] : texts_) g_object_unref(t.layout);
    texts_.clear();
    if (measure_) {
        pango_context_set_language(pango_layout_get_context(measure_),
                                   pango_language_from_string(language_.c_str()));
        pango_layout_context_changed(measure_);
    }
}

float TextLayouts::Width(std::string_view text, float size) {
    if (text.empty() || size <= 0) return 0;
    if (!measure_) {
        // A context of its own, never updated from a cairo context: a text measures the same whether it is
        // measured before the frame's first drawing or after, in every renderer.
        PangoContext* context = NewTextContext(font_map_);
        pango_context_set_language(context, pango_language_from_string(language_.c_str()));
        measure_ = pango_layout_new(context);
        g_object_unref(context);
    }
    PangoFontDescription* font = pango_font_description_from_string(look::kTextFont);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(measure_, font);
    pango_font_description_free(font);
    std::string valid = ValidUtf8(text);
    pango_layout_set_text(measure_, valid.data(), int(valid.size()));
    PangoRectangle logical;
    pango_layout_get_extents(measure_, nullptr, &logical);
    return float(logical.width) / PANGO_SCALE;
}

void TextLayouts::Prepare(const CairoPainter& on) {
    // Every frame draws on a new cairo context with the same identity matrix and the same surface font
    // options, so pango's context is brought up to date once. Updating it on every frame marks it
    // changed each time, and every cached layout is then shaped anew when it is next shown.
    if (!context_ready_) {
        pango_cairo_update_context(on.cr(), context_);
        context_ready_ = true;
    }
}

void TextLayouts::Lay(PangoLayout* layout, std::string_view text, float size_px, const TextKeyView& key,
                      float* w, float* h) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, look::kTextFont);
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
// taller than it, make the glyphs smaller, down to kLeastShrink of their size, so that a text stays whole and
// clear of its neighbours rather than spilling over them.
void TextLayouts::Fill(CachedText& t, const TextKeyView& key) {
    if (!t.layout) t.layout = pango_layout_new(context_);
    std::string text = ValidUtf8(key.text);
    float size = key.size_px;
    t.one_line = false;
    t.ellipsized = false;
    Lay(t.layout, text, size, key, &t.w, &t.h);
    // Set unwrapped at `share` of its size, so that rounding in the glyph widths cannot break the line after
    // all; DrawText aligns the line in its box.
    auto set_one_line = [&](float share) {
        size = key.size_px * share;
        TextKeyView unboxed = key;
        unboxed.box_px = 0;
        Lay(t.layout, text, size, unboxed, &t.w, &t.h);
        t.one_line = true;
    };
    float one_line_share = 0; // of its size at which the text, wrapped here, fits its box's width on one line
    if (key.box_px > 0 && pango_layout_get_line_count(t.layout) > 1) {
        // A short label that only just misses one line is set a little smaller on one line: two lines
        // of a label run into the rows beside it.
        pango_layout_set_width(t.layout, -1);
        PangoRectangle natural;
        pango_layout_get_extents(t.layout, nullptr, &natural);
        float one_line = float(natural.width) / PANGO_SCALE;
        if (one_line > 0 && !Contains(text, '\n')) one_line_share = key.box_px / one_line;
        if (one_line_share >= kOneLineShrink)
            set_one_line(one_line_share);
        else
            Lay(t.layout, text, size, key, &t.w, &t.h);
    }
    // Shrinking stops at kLeastShrink of the size asked for, whatever made it; lines that still do not fit
    // the box's height end in an ellipsis at its last line.
    for (int round = 0; round < 6 && key.box_px > 0 && !t.one_line; ++round) {
        float fit = 1;
        if (t.w > key.box_px * 1.01f) fit = key.box_px / t.w;
        if (key.box_h_px > 0 && t.h > key.box_h_px * 1.05f)
            fit = std::min(fit, std::sqrt(key.box_h_px / t.h));
        if (fit >= 1 || size <= key.size_px * kLeastShrink) break;
        size = std::max(key.size_px * kLeastShrink, size * std::min(fit, 0.97f));
        Lay(t.layout, text, size, key, &t.w, &t.h);
    }
    // Lines that had to shrink to fit their box fill it to its edges: when one line would be about as large
    // (kOneLineAlike of their size or more), the text is set on one line, with room above and below it (a
    // tab's title, on two tiny lines, ran onto the tab's rim).
    if (!t.one_line && size < key.size_px && one_line_share >= kLeastShrink &&
        key.size_px * one_line_share >= size * kOneLineAlike && pango_layout_get_line_count(t.layout) > 1)
        set_one_line(one_line_share);
    if (key.box_px > 0 && key.box_h_px > 0 && !t.one_line && t.h > key.box_h_px * 1.05f) {
        pango_layout_set_height(t.layout, static_cast<int>(key.box_h_px * PANGO_SCALE));
        pango_layout_set_ellipsize(t.layout, PANGO_ELLIPSIZE_END);
        PangoRectangle logical;
        pango_layout_get_extents(t.layout, nullptr, &logical);
        t.w = float(logical.width) / PANGO_SCALE;
        t.h = float(logical.height) / PANGO_SCALE;
        t.ellipsized = pango_layout_is_ellipsized(t.layout);
    }
    PangoRectangle ink;
    pango_layout_get_extents(t.layout, &ink, nullptr);
    t.ink_x = float(ink.x) / PANGO_SCALE, t.ink_y = float(ink.y) / PANGO_SCALE;
    t.ink_w = float(ink.width) / PANGO_SCALE, t.ink_h = float(ink.height) / PANGO_SCALE;
    t.key.text.assign(key.text); // in the storage the key already holds, when it is large enough
    t.key.size_px = key.size_px, t.key.box_px = key.box_px, t.key.box_h_px = key.box_h_px;
    t.key.weight = key.weight, t.key.align = key.align, t.key.serial = key.serial;
}

CachedText& TextLayouts::TextFor(const Element* e, const TextKeyView& key) {
    CachedText& t = texts_[e];
    if (!t.layout || !Matches(t.key, key)) Fill(t, key);
    t.used = frame_;
    return t;
}

CachedText& TextLayouts::LabelFor(std::string_view sheet, int frame_index, float size_px) {
    LabelKey k{std::hash<std::string_view>()(sheet), frame_index, int(std::lround(size_px * 4))};
    CachedLabel& t = labels_[k];
    if (!t.layout || t.sheet != sheet) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %d", frame_index);
        t.sheet = std::string(sheet);
        std::string text = t.sheet + buf;
        Fill(t, TextKeyView{text, k.size_q / 4.0f, 0, 0, 0, 0, 0});
    }
    t.used = frame_;
    return t;
}

InkLineIter::InkLineIter(const TextRun& run)
    : it_(run.layout ? pango_layout_get_iter(LayoutOf(run)) : nullptr) {
    done_ = !it_;
}
InkLineIter::~InkLineIter() {
    if (it_) pango_layout_iter_free(it_);
}
bool InkLineIter::Next(double* x, double* y, double* w, double* h) {
    if (done_) return false;
    PangoRectangle ink;
    pango_layout_iter_get_line_extents(it_, &ink, nullptr);
    *x = double(ink.x) / PANGO_SCALE, *y = double(ink.y) / PANGO_SCALE;
    *w = double(ink.width) / PANGO_SCALE, *h = double(ink.height) / PANGO_SCALE;
    done_ = !pango_layout_iter_next_line(it_);
    return true;
}

TextRun RunOf(PangoLayout* layout) {
    TextRun run;
    if (!layout) return run;
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    run.layout = layout;
    run.text = pango_layout_get_text(layout);
    run.w = logical.width / double(PANGO_SCALE), run.h = logical.height / double(PANGO_SCALE);
    run.ink_x = ink.x / double(PANGO_SCALE), run.ink_y = ink.y / double(PANGO_SCALE);
    run.ink_w = ink.width / double(PANGO_SCALE), run.ink_h = ink.height / double(PANGO_SCALE);
    return run;
}

std::vector<std::string> UnknownGlyphsOf(const TextRun& run) {
    std::vector<std::string> unknown;
    PangoLayout* layout = LayoutOf(run);
    if (!layout || pango_layout_get_unknown_glyphs_count(layout) == 0) return unknown;
    const std::string_view text = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* glyphs = pango_layout_iter_get_run_readonly(iter);
        if (!glyphs) continue;
        for (int i = 0; i < glyphs->glyphs->num_glyphs; ++i) {
            if (!(glyphs->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
            size_t at = size_t(glyphs->item->offset + glyphs->glyphs->log_clusters[i]);
            if (at >= text.size()) continue;
            const size_t length = size_t(g_utf8_skip[static_cast<unsigned char>(text[at])]);
            std::string character(text.substr(at, length));
            // A line break is laid out as an empty glyph of its own, not as a box.
            if (character == "\n") continue;
            if (std::find(unknown.begin(), unknown.end(), character) == unknown.end())
                unknown.push_back(character);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return unknown;
}

std::vector<std::string> UnknownGlyphs(std::string_view text, std::string_view layout_language) {
    // The process's own font map, so that the fonts it opens stay open for the next text.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_context_set_language(context, pango_language_from_string(std::string(layout_language).c_str()));
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string(look::kTextFont);
    pango_font_description_set_absolute_size(font, 24 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    std::vector<std::string> unknown = UnknownGlyphsOf(TextRun{layout, text});
    g_object_unref(layout);
    g_object_unref(context);
    return unknown;
}

MarkWords::~MarkWords() {
    if (layout_) g_object_unref(layout_);
}

TextRun MarkWords::Lay(std::string_view text, double pixels_per_point, bool bold) {
    if (!layout_) layout_ = pango_cairo_create_layout(on_.cr());
    PangoFontDescription* font =
        pango_font_description_from_string(bold ? "DejaVu Sans Mono Bold" : "DejaVu Sans Mono");
    pango_font_description_set_absolute_size(font, 11 * pixels_per_point * PANGO_SCALE);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout_, text.data(), int(text.size()));
    return RunOf(layout_);
}

std::string TextLayoutVersion() {
    return std::string("pango ") + pango_version_string();
}

const TextRun* TextLayouts::GlyphFor(const std::string& glyph, bool title, double w, double h) {
    LabelKey k{std::hash<std::string_view>()(glyph) ^ (title ? 0x51ed270b27d6b5ull : 0),
               int(std::lround(w * 4)), int(std::lround(h * 4))};
    CachedLabel& t = glyphs_[k];
    // Laid out again for any other size, however close: a glyph then looks the same whichever sizes it
    // was drawn at before, as a redraw of the damage needs.
    if (!t.layout || t.sheet != glyph || t.fit_w != w || t.fit_h != h) {
        if (t.layout) g_object_unref(t.layout);
        t.layout = look::LayGlyph(context_, glyph, title, w, h);
        t.sheet = glyph;
        t.fit_w = w, t.fit_h = h;
        t.run = RunOf(t.layout);
    }
    t.used = frame_;
    return &t.run;
}

template <class Map> void TextLayouts::Sweep(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame_ - it->second.used > kEvictEvery) {
            g_object_unref(it->second.layout);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

void TextLayouts::EndFrame() {
    if (frame_ % kEvictEvery != 0) return;
    Sweep(texts_);
    // A glyph or a label is laid out only when its piece is painted, and a piece that stays as it is on the
    // screen is not painted again: not drawn lately does not mean gone. They are let go only when many are
    // held (the world zoomed through many sizes); else a glyph let go would be laid out anew, allocating,
    // the next time a fish swims past it.
    if (labels_.size() > kKeptGlyphs) Sweep(labels_);
    if (glyphs_.size() > kKeptGlyphs) Sweep(glyphs_);
}

} // namespace reef::render

namespace reef::render::look {

namespace {

void SetFont(PangoLayout* layout, bool title, double size_px) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, title ? kTitleFont : kIconFont);
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD); // the letters among an emoji's words
    pango_font_description_set_absolute_size(font, std::max(1.0, size_px) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
}

} // namespace

PangoLayout* LayGlyph(PangoContext* context, std::string_view glyph, bool title, double w, double h) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, glyph.data(), int(glyph.size()));
    // Laid once at the height asked for, then once more at the size that fits its ink in the box.
    double size = std::max(1.0, h * 0.8);
    SetFont(layout, title, size);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
    if (!title && !HasEmoji(glyph)) {
        // Words are fitted by the height of their font's letters, not their own: "Move" beside "Shop" on
        // the menu would otherwise be set larger for having no descender.
        pango_layout_set_text(layout, "Hg", 2);
        pango_layout_get_extents(layout, &ink, nullptr);
        ih = std::max(ih, ink.height / double(PANGO_SCALE));
        pango_layout_set_text(layout, glyph.data(), int(glyph.size()));
    }
    if (iw > 0 && ih > 0) {
        size *= std::min(w / iw, h / ih);
        SetFont(layout, title, size);
    }
    return layout;
}

bool CheckGlyphs(const SheetCatalogue& catalogue, std::string* error) {
    // The process's own font map, kept for its life, so that checking again finds its fonts already open.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    std::string failure;
    catalogue.ForEachGlyph([&](const std::string& glyph, const std::string& where) {
        if (!failure.empty()) return;
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_text(layout, glyph.data(), int(glyph.size()));
        SetFont(layout, false, 32);
        int unknown = pango_layout_get_unknown_glyphs_count(layout);
        g_object_unref(layout);
        if (unknown > 0)
            failure = where + ": the glyph '" + glyph + "' does not render with an installed font (" +
                      std::to_string(unknown) + " unknown; the colour emoji font is fonts-noto-color-emoji)";
    });
    g_object_unref(context);
    if (failure.empty()) return true;
    if (error) *error = failure;
    return false;
}

} // namespace reef::render::look
