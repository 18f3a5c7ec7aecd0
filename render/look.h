// The look of each role of the sheet catalogue: how the placeholder art of a background, a sea, a panel, a
// button, an icon, a gauge, a badge and a title picture is drawn. One function per role, in pixels, through a
// Painter; the rasteriser and the rendering benchmark's limit both draw through them, so they draw the
// same look.
//
// Glyphs (an icon's emoji, a title's name) are laid out by the text layout (render/text_layout.h): emoji in
// the colour emoji font, names in the system font, bold. A glyph is drawn centred in its piece, as large as
// fits.
#pragma once

#include "host/element.h"
#include "host/painter.h"
#include "host/sheet_catalogue.h"

#include <functional>
#include <optional>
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

/// Opaque, a soft fall of light from its top: it hides whatever lies beneath. One that covers the whole
/// surface has square corners.
void Background(Painter& p, const Box& b, Rgba color, double px_per_pt, bool covers_surface);
/// Open water: deeper towards the bottom, light falling in from the surface, a few bubbles.
void Sea(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// A box of content: a soft shadow around it, a light rim inside a dark edge.
void Panel(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// Raised: a shadow beneath, a gradient face with a gloss. Pressed, the face sinks onto its shadow and
/// darkens.
void Button(Painter& p, const Box& b, Rgba color, bool pressed, double px_per_pt);
/// An icon that names no glyph: a small rounded tile of its colour.
void IconTile(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// A track with `fill` (0 to 1) of it filled from the left.
void Gauge(Painter& p, const Box& b, Rgba color, double fill, double px_per_pt);
/// Round: a disc of its colour with a light rim, the largest that fits the box.
void Badge(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// A control that cannot be used now, still shaped as one: a disc (a square frame, as a badge) or a rounded
/// face (as a button), flat and grey, under a dim rim. Its glyph is drawn faded (DrawRole).
void Disabled(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// Round and open: a rim with a faint wash inside, so what the ring marks shows through it.
void Ring(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// A speech bubble whose picture leaves room on its right: a panel over the left half of the box,
/// above a tail that points down from it; the rest of the box stays clear.
void Bubble(Painter& p, const Box& b, Rgba color, double px_per_pt);
/// The popups' family, one palette for every popup: a dialog is a dark rim around a blue face, with the
/// title plate, the card and the tail its layout names (sheet_catalogue.h); a card is a cream box of text,
/// a plate a glossy chip the title is written on. The piece's own colour is not theirs: every popup reads
/// the same.
void Dialog(Painter& p, const Box& b, const DialogLayout& layout, double px_per_pt);
void Card(Painter& p, const Box& b, double px_per_pt);
void Plate(Painter& p, const Box& b, double px_per_pt);
/// A title picture: a full-screen one (a logo) is first painted with its colour; the name is then written
/// large, in its colour (white on a logo) with a dark outline and a shadow.
void Title(Painter& p, const Box& b, Rgba color, bool full_screen, const TextRun* name);
/// Whether a text holds a pictograph (an arrow, a symbol, a dingbat or an emoji), not letters alone.
bool HasEmoji(std::string_view text);
/// A laid-out glyph centred in the box.
void Glyph(Painter& p, const Box& b, const TextRun* glyph);

/// Answers a glyph laid out to fit `w` x `h` pixels (see LayGlyph); the drawer keeps it.
using GlyphLayouts = std::function<const TextRun*(const std::string& glyph, bool title, double w, double h)>;

/// Where a role is drawn: pixels a point, whether the frame is backdrop-sized (a logo's title is painted on
/// its colour), whether it covers the whole surface.
struct RoleSpace {
    double px_per_pt = 1;
    bool full_screen = false, covers_surface = false;
};

/// Draws a frame as its role says, with its glyph; a piece that is a gauge (`fill` below 1) but not a
/// gauge's track is drawn faint, its filled part at full strength.
void DrawRole(Painter& p, const Box& b, const FrameInfo& info, double fill, bool pressed,
              const RoleSpace& space, const GlyphLayouts& glyphs);

/// Whether a role's look covers all of its box (its rounded corners aside; a dialog's tail leaves a strip
/// beside it clear, a touch there still lands on the frame, and it is taken as covered).
bool Covers(Role role);
/// Whether a role's look paints every pixel of its box opaque and nothing beyond it (its glyph aside): the
/// sea, and a backdrop that covers the surface, whose corners are square.
bool FillsBox(Role role, const RoleSpace& space);
/// The colour a role's face shows at the point (x, y) of the box (pixels), as DrawRole draws it: what a text
/// laid on the piece is judged against; none where the look leaves the point clear.
std::optional<Rgba> FaceAt(const Box& b, const FrameInfo& info, double fill, bool pressed, double px_per_pt,
                           double x, double y);

/// Whether a text holds a pictograph (an emoji, an arrow, a symbol): a glyph that does is drawn in colour and
/// with no dark edge.
bool HasEmoji(std::string_view text);

/// How much of a piece its glyph fills, each way.
inline constexpr double kGlyphShare = 0.86;

/// Checks that every glyph the catalogue names renders with an installed font: false with an error naming
/// the file and line of the first that does not.
bool CheckGlyphs(const SheetCatalogue& catalogue, std::string* error);

} // namespace reef::render::look
