// The look of each role of the sheet catalogue: how the placeholder art of a background, a sea, a panel, a
// button, an icon, a gauge, a badge and a title picture is drawn. One function per role, in pixels, onto a
// cairo context; the rasteriser and the rendering benchmark's limit both draw through them, so they draw the
// same look.
//
// Glyphs (an icon's emoji, a title's name) are laid out by pango: emoji in the colour emoji font, names in
// the system font, bold. A glyph is drawn centred in its piece, as large as fits.
#pragma once

#include "host/element.h"
#include "host/sheet_catalogue.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <functional>
#include <string>
#include <string_view>

namespace reef::render::look {

inline constexpr const char* kIconFont = "Noto Color Emoji";
inline constexpr const char* kTitleFont = "DejaVu Sans";
/// The family every text asks for; a script it lacks comes from the font that fontconfig finds for the
/// layout's language (Noto Sans CJK for Korean, Japanese and both Chinese scripts).
inline constexpr const char* kTextFont = "DejaVu Sans";

struct Box {
    double x = 0, y = 0, w = 0, h = 0; // pixels, top left and size
};

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

/// Opaque, a soft fall of light from its top: it hides whatever lies beneath.
void Background(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// Open water: deeper towards the bottom, light falling in from the surface, a few bubbles.
void Sea(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// A box of content: a soft shadow around it, a light rim inside a dark edge.
void Panel(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// Raised: a shadow beneath, a gradient face with a gloss. Pressed, the face sinks onto its shadow and
/// darkens.
void Button(cairo_t* cr, const Box& b, Rgba color, bool pressed, double px_per_pt);
/// An icon that names no glyph: a small rounded tile of its colour.
void IconTile(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// A track with `fill` (0 to 1) of it filled from the left.
void Gauge(cairo_t* cr, const Box& b, Rgba color, double fill, double px_per_pt);
/// Round: a disc of its colour with a light rim, the largest that fits the box.
void Badge(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// Round and open: a rim with a faint wash inside, so what the ring marks shows through it.
void Ring(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// A speech bubble whose picture leaves room on its right: a panel over the left half of the box,
/// above a tail that points down from it; the rest of the box stays clear.
void Bubble(cairo_t* cr, const Box& b, Rgba color, double px_per_pt);
/// A title picture: a full-screen one (a logo) is first painted with its colour; the name is then written
/// large, in its colour (white on a logo) with a dark outline and a shadow.
void Title(cairo_t* cr, const Box& b, Rgba color, bool full_screen, PangoLayout* name);
/// A laid-out glyph centred in the box.
void Glyph(cairo_t* cr, const Box& b, PangoLayout* glyph);

/// Answers a glyph laid out to fit `w` x `h` pixels (see LayGlyph); the drawer keeps it.
using GlyphLayouts = std::function<PangoLayout*(const std::string& glyph, bool title, double w, double h)>;

/// Draws a frame as its role says, with its glyph; a piece that is a gauge (`fill` below 1) but not a
/// gauge's track is drawn faint, its filled part at full strength. `full_screen`: the frame is
/// backdrop-sized (a logo's title is painted on its colour).
void DrawRole(cairo_t* cr, const Box& b, const FrameInfo& info, double fill, bool pressed, bool full_screen,
              double px_per_pt, const GlyphLayouts& glyphs);

/// Lays a glyph out as large as fits `w` x `h` pixels: an emoji (`title` false) or a name (`title` true).
/// The caller owns the layout.
PangoLayout* LayGlyph(PangoContext* context, std::string_view glyph, bool title, double w, double h);
/// How much of a piece its glyph fills, each way.
inline constexpr double kGlyphShare = 0.86;

/// Checks that every glyph the catalogue names renders with an installed font: false with an error naming
/// the file and line of the first that does not.
bool CheckGlyphs(const SheetCatalogue& catalogue, std::string* error);

} // namespace reef::render::look
