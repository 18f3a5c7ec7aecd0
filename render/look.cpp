#include "render/look.h"

#include "render/art.h"
#include "render/cairo_painter.h"

#include <algorithm>
#include <cmath>

namespace reef::render::look {

namespace {

struct Rgb {
    double r, g, b;
};
Rgb Of(Rgba c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}
// Towards white by `t` (0 to 1); towards black by `1 - f` for Shade.
Rgb Tint(Rgb c, double t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t};
}
Rgb Shade(Rgb c, double f) {
    return {c.r * f, c.g * f, c.b * f};
}
void Set(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}
void Stop(cairo_pattern_t* p, double at, Rgb c, double a = 1) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, a);
}
// A vertical gradient from `top` to `bottom` over the box, set as the source.
void Vertical(cairo_t* cr, const Box& b, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    Stop(p, 0, top);
    Stop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
double Line(double px_per_pt, double points) {
    return std::max(1.0, points * px_per_pt);
}
bool CoversTarget(cairo_t* cr, const Box& b) {
    cairo_surface_t* target = cairo_get_target(cr);
    return b.w >= cairo_image_surface_get_width(target) - 1 &&
           b.h >= cairo_image_surface_get_height(target) - 1;
}

} // namespace

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    if (r <= 0.01) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {

// A rounded face filled from `top` to `bottom`, edged with a line of `edge`.
void EdgedFace(cairo_t* cr, const Box& b, double r, Rgb top, Rgb bottom, Rgb edge, double width) {
    RoundedRect(cr, b.x, b.y, b.w, b.h, r);
    Vertical(cr, b, top, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, width);
    Set(cr, edge);
    cairo_stroke(cr);
}

} // namespace

void Background(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double r = CoversTarget(cr, b) ? 0 : std::min(12 * px_per_pt, std::min(b.w, b.h) / 10);
    RoundedRect(cr, b.x, b.y, b.w, b.h, r);
    Vertical(cr, b, Tint(c, 0.12), Shade(c, 0.78));
    cairo_fill(cr);
}

void Sea(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    Stop(water, 0, Tint(c, 0.45));
    Stop(water, 0.35, Tint(c, 0.12));
    Stop(water, 1, Shade(c, 0.45));
    cairo_set_source(cr, water);
    cairo_pattern_destroy(water);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    // Light falling in from the surface: wedges that fade out towards the bottom.
    cairo_pattern_t* light = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h * 0.8);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0);
    cairo_set_source(cr, light);
    cairo_pattern_destroy(light);
    static constexpr double kRays[][3] = {
        {0.12, 0.05, 0.16}, {0.38, 0.08, 0.3}, {0.62, 0.04, 0.52}, {0.84, 0.07, 0.7}};
    for (const auto& ray : kRays) {
        double top = b.x + b.w * ray[0], width = b.w * ray[1], foot = b.x + b.w * ray[2];
        cairo_move_to(cr, top, b.y);
        cairo_line_to(cr, top + width, b.y);
        cairo_line_to(cr, foot + width * 2.2, b.y + b.h * 0.8);
        cairo_line_to(cr, foot, b.y + b.h * 0.8);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // Ripples at the surface.
    cairo_set_line_width(cr, Line(px_per_pt, 2));
    for (int row = 0; row < 3; ++row) {
        double y = b.y + b.h * (0.05 + 0.06 * row);
        cairo_move_to(cr, b.x, y);
        for (double x = 0; x <= b.w; x += 40 * px_per_pt)
            cairo_curve_to(cr, b.x + x + 10 * px_per_pt, y - 5 * px_per_pt, b.x + x + 30 * px_per_pt,
                           y + 5 * px_per_pt, b.x + x + 40 * px_per_pt, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.14 - 0.035 * row);
        cairo_stroke(cr);
    }
    // Bubbles rising.
    static constexpr double kBubbles[][3] = {{0.07, 0.82, 9},  {0.09, 0.7, 5},  {0.27, 0.9, 7},
                                             {0.52, 0.76, 11}, {0.55, 0.63, 6}, {0.73, 0.86, 8},
                                             {0.93, 0.72, 10}, {0.95, 0.58, 5}};
    cairo_set_line_width(cr, Line(px_per_pt, 1.5));
    for (const auto& bubble : kBubbles) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.x + b.w * bubble[0], b.y + b.h * bubble[1], bubble[2] * px_per_pt, 0, 2 * M_PI);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Panel(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double r = std::min(14 * px_per_pt, std::min(b.w, b.h) / 6);
    // The soft shadow: two widening rings of thin shade, a little below the box.
    for (int i = 2; i >= 1; --i) {
        double g = 2.5 * i * px_per_pt;
        RoundedRect(cr, b.x - g, b.y - g + 2 * px_per_pt, b.w + 2 * g, b.h + 2 * g, r + g);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.11);
        cairo_fill(cr);
    }
    EdgedFace(cr, b, r, Tint(c, 0.08), Shade(c, 0.9), Shade(c, 0.55), Line(px_per_pt, 1.5));
    double in = Line(px_per_pt, 2.5);
    RoundedRect(cr, b.x + in, b.y + in, b.w - 2 * in, b.h - 2 * in, std::max(0.0, r - in));
    cairo_set_line_width(cr, Line(px_per_pt, 1.5));
    Set(cr, Tint(c, 0.45), 0.55);
    cairo_stroke(cr);
}

void Button(cairo_t* cr, const Box& b, Rgba color, bool pressed, double px_per_pt) {
    Rgb c = Of(color);
    double drop = std::min(std::max(1.0, 4 * px_per_pt), b.h * 0.12);
    double r = std::min(14 * px_per_pt, (b.h - drop) * 0.32);
    Box face{b.x, b.y + (pressed ? drop : 0), b.w, b.h - drop};
    if (!pressed) {
        RoundedRect(cr, b.x, b.y + drop, b.w, b.h - drop, r);
        Set(cr, Shade(c, 0.35), 0.9);
        cairo_fill(cr);
    }
    EdgedFace(cr, face, r, pressed ? Shade(c, 0.68) : Tint(c, 0.3), pressed ? Shade(c, 0.84) : Shade(c, 0.85),
              Shade(c, 0.45), Line(px_per_pt, 1.5));
    if (!pressed) {
        // The gloss: a pale band over the top of the face.
        double in = Line(px_per_pt, 2.5);
        RoundedRect(cr, face.x + in, face.y + in, face.w - 2 * in, face.h * 0.42, std::max(0.0, r - in));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
        cairo_fill(cr);
    }
}

void IconTile(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    EdgedFace(cr, b, std::min(b.w, b.h) / 4, Tint(c, 0.25), Shade(c, 0.8), Shade(c, 0.5), Line(px_per_pt, 1));
}

void Gauge(cairo_t* cr, const Box& b, Rgba color, double fill, double px_per_pt) {
    Rgb c = Of(color);
    double r = b.h / 2;
    RoundedRect(cr, b.x, b.y, b.w, b.h, r);
    cairo_set_source_rgba(cr, 0.06, 0.1, 0.16, 0.82);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, Line(px_per_pt, 1.5));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
    fill = std::clamp(fill, 0.0, 1.0);
    double in = std::min(Line(px_per_pt, 2.5), b.h / 5);
    Box bar{b.x + in, b.y + in, (b.w - 2 * in) * fill, b.h - 2 * in};
    if (bar.w <= 0.5 || bar.h <= 0.5) return;
    // The fill keeps its round end even when short: the track's shape clips it.
    cairo_save(cr);
    RoundedRect(cr, b.x + in, b.y + in, b.w - 2 * in, bar.h, bar.h / 2);
    cairo_clip(cr);
    RoundedRect(cr, bar.x, bar.y, std::max(bar.w, bar.h), bar.h, bar.h / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, bar.y, 0, bar.y + bar.h);
    Stop(p, 0, Tint(c, 0.45));
    Stop(p, 0.5, c);
    Stop(p, 1, Shade(c, 0.72));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Badge(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double d = std::min(b.w, b.h);
    Box disc{b.x + (b.w - d) / 2, b.y + (b.h - d) / 2, d, d};
    double rim = std::min(Line(px_per_pt, 2.5), d / 10);
    cairo_new_sub_path(cr);
    cairo_arc(cr, disc.x + d / 2, disc.y + d / 2, d / 2 - rim / 2, 0, 2 * M_PI);
    Vertical(cr, disc, Tint(c, 0.3), Shade(c, 0.75));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, rim);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
}

void Ring(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double d = std::min(b.w, b.h);
    double rim = std::min(Line(px_per_pt, 4), d / 8);
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // A faint wash inside, so the ring reads as one piece, yet what it marks shows through.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, d / 2 - rim, 0, 2 * M_PI);
    Set(cr, Tint(c, 0.6), 0.12);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, d / 2 - rim / 2, 0, 2 * M_PI);
    cairo_set_line_width(cr, rim);
    Set(cr, Tint(c, 0.35), 0.9);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, rim / 3));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
}

void Bubble(cairo_t* cr, const Box& b, Rgba color, double px_per_pt) {
    double tail = std::min(14 * px_per_pt, b.h / 4);
    Box body{b.x, b.y, b.w / 2, b.h - tail};
    // The tail first, so that the body's edge runs across its root.
    double root = body.x + body.w * 0.25;
    cairo_move_to(cr, root - tail, body.y + body.h - 2 * px_per_pt);
    cairo_line_to(cr, root - tail * 0.6, b.y + b.h);
    cairo_line_to(cr, root + tail, body.y + body.h - 2 * px_per_pt);
    cairo_close_path(cr);
    Rgb c = Of(color);
    Set(cr, Shade(c, 0.9));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, Line(px_per_pt, 1.5));
    Set(cr, Shade(c, 0.55));
    cairo_stroke(cr);
    Panel(cr, body, color, px_per_pt);
}

void Title(cairo_t* cr, const Box& b, Rgba color, bool full_screen, PangoLayout* name) {
    Rgb c = Of(color);
    if (full_screen) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_pattern_t* p = cairo_pattern_create_radial(b.x + b.w / 2, b.y + b.h / 2, 0, b.x + b.w / 2,
                                                         b.y + b.h / 2, std::max(b.w, b.h) * 0.7);
        Stop(p, 0, Tint(c, 0.25));
        Stop(p, 1, Shade(c, 0.6));
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill(cr);
    }
    if (!name) return;
    PangoRectangle ink;
    pango_layout_get_extents(name, &ink, nullptr);
    double x = b.x + b.w / 2 - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    double y = b.y + b.h / 2 - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    double size = ink.height / double(PANGO_SCALE);
    Rgb face = full_screen ? Rgb{1, 1, 1} : c;
    Rgb edge = full_screen ? Shade(c, 0.35) : Shade(c, 0.3);
    // The shadow, the outline, then the letters with light falling on their tops.
    cairo_move_to(cr, x + size * 0.05, y + size * 0.07);
    pango_cairo_layout_path(cr, name);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, name);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(2.0, size * 0.12));
    Set(cr, edge);
    cairo_stroke_preserve(cr);
    Box letters{x, y + ink.y / double(PANGO_SCALE), 0, size};
    Vertical(cr, letters, Tint(face, 0.5), Shade(face, 0.88));
    cairo_fill(cr);
}

void Glyph(cairo_t* cr, const Box& b, PangoLayout* glyph) {
    if (!glyph) return;
    PangoRectangle ink;
    pango_layout_get_extents(glyph, &ink, nullptr);
    double x = b.x + b.w / 2 - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    double y = b.y + b.h / 2 - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    // A word gets a dark edge, so that it reads on a face of any colour. An emoji gets none: its outlines
    // are many, and stroking them costs several times what the rest of a screen does.
    std::string_view text = pango_layout_get_text(glyph);
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, glyph);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, std::max(1.5, ink.height / double(PANGO_SCALE) * 0.1));
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, 1, 1, 1);
    pango_cairo_show_layout(cr, glyph);
}

namespace {

// One role's look, with its glyph.
void DrawRoleOnce(cairo_t* cr, Box b, const FrameInfo& info, double fill, bool pressed, bool full_screen,
                  double px_per_pt, const GlyphLayouts& glyphs) {
    Rgba color{uint8_t(info.color >> 16), uint8_t(info.color >> 8), uint8_t(info.color), 255};
    double share_w = kGlyphShare, share_h = kGlyphShare; // of the piece that its glyph fills
    bool square = true; // an emoji in a square of the piece's shorter side; otherwise a line of text
    switch (info.role) {
    case Role::None:
    case Role::Background: Background(cr, b, color, px_per_pt); break;
    case Role::Sea: Sea(cr, b, color, px_per_pt); break;
    case Role::Panel:
        Panel(cr, b, color, px_per_pt);
        square = false;
        share_h = b.h < 80 * px_per_pt ? 0.7 : 0.32;
        break;
    case Role::Button: {
        Button(cr, b, color, pressed, px_per_pt);
        double drop = std::min(std::max(1.0, 4 * px_per_pt), b.h * 0.12);
        b.h -= drop; // the glyph sits on the face
        if (pressed) b.y += drop;
        square = false;
        share_w = 0.8, share_h = 0.62;
        break;
    }
    case Role::Icon:
        if (info.glyph.empty()) IconTile(cr, b, color, px_per_pt);
        break;
    case Role::Gauge: Gauge(cr, b, color, fill, px_per_pt); break;
    case Role::Badge:
        Badge(cr, b, color, px_per_pt);
        share_w = share_h = 0.6;
        break;
    case Role::Ring: Ring(cr, b, color, px_per_pt); break;
    case Role::Bubble: Bubble(cr, b, color, px_per_pt); break;
    case Role::Art: {
        // Our own vector picture, through the painter: at its own shape, as large as fits the piece (a
        // piece of the picture's shape is filled, one of another shape, a shop's tile, holds it with a
        // margin).
        const double aspect = art::Aspect(info.glyph), fit = aspect > 0 ? aspect : b.w / b.h;
        const bool same = std::fabs(fit - b.w / b.h) < 0.03 * fit;
        // A picture of a thing keeps a little inside its piece, so that its strokes stay within it; the
        // piece's edge clips whatever would not.
        const double share = art::Still(info.glyph) ? 1 : same ? 0.94 : kGlyphShare;
        double w = b.w * share, h = w / fit;
        if (h > b.h * share) h = b.h * share, w = h * fit;
        cairo_save(cr);
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
        CairoPainter painter(cr, nullptr);
        art::Draw(painter, info.glyph, w, h, color);
        cairo_restore(cr);
        return;
    }
    case Role::Title: {
        PangoLayout* name = info.glyph.empty()
                                ? nullptr
                                : glyphs(info.glyph, true, b.w * 0.84, b.h * (full_screen ? 0.3 : 0.7));
        Title(cr, b, color, full_screen, name);
        return;
    }
    }
    if (info.glyph.empty()) return;
    double w = b.w * share_w, h = b.h * share_h;
    if (square) w = h = std::min(w, h);
    Glyph(cr, b, glyphs(info.glyph, false, w, h));
}

void SetFont(PangoLayout* layout, bool title, double size_px) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, title ? kTitleFont : kIconFont);
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD); // the letters among an emoji's words
    pango_font_description_set_absolute_size(font, std::max(1.0, size_px) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
}

} // namespace

void DrawRole(cairo_t* cr, const Box& b, const FrameInfo& info, double fill, bool pressed, bool full_screen,
              double px_per_pt, const GlyphLayouts& glyphs) {
    if (fill >= 1 || info.role == Role::Gauge) {
        DrawRoleOnce(cr, b, info, fill, pressed, full_screen, px_per_pt, glyphs);
        return;
    }
    cairo_push_group(cr);
    DrawRoleOnce(cr, b, info, 1, pressed, full_screen, px_per_pt, glyphs);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w * std::max(0.0, fill), b.h);
    cairo_clip(cr);
    DrawRoleOnce(cr, b, info, 1, pressed, full_screen, px_per_pt, glyphs);
    cairo_restore(cr);
}

PangoLayout* LayGlyph(PangoContext* context, std::string_view glyph, bool title, double w, double h) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, glyph.data(), int(glyph.size()));
    // Laid once at the height asked for, then once more at the size that fits its ink in the box.
    double size = std::max(1.0, h * 0.8);
    SetFont(layout, title, size);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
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
