// The layout check: what a person would see wrong on the screen as it is drawn now.
//
// The rasteriser, given a DrawTrace, notes every text it paints (the panels' texts and number fonts, and the
// texts the game paints into the world and its user-render areas) with the inked area of each of its lines,
// and every area it fills: so the check looks at what is drawn, not at what is built. A text under an opaque
// area drawn after it is not seen; a text and its own outline are one text. The placeholder art's sheet and
// frame labels are debug marks and are not noted.
#pragma once

#include "host/canvas.h"
#include "host/ui_host.h"
#include "render/render.h"

#include <string>
#include <vector>

namespace reef::render {

/// A text as it was painted. Rectangles are in screen points.
struct DrawnText {
    const Element* element = nullptr; // nullptr: a text the game painted
    int tag = 0;     // its panel; for a game's text, the panel of its user-render area (0: the world)
    int area_id = 0; // a game's text: the id of the user-render area it was painted in
    std::string text;
    Vec2 position;           // where the text is placed: its element's position, or the point the game gave
    std::vector<Rect> ink;   // the inked area of each line
    Rect clip;               // where it may show (the screen, narrowed by the slides that hold it)
    Rgba color;              // the glyphs' colour
    Rgba behind;             // what lies right behind the glyphs: the outline or halo where one is drawn,
                             // otherwise the median of what was drawn in its inked area before it
    bool outlined = false;   // `behind` is an outline or a halo
    bool ellipsized = false; // its box could not hold it even at its least size: it was cut short
    std::vector<std::string> boxes; // characters its layout draws as boxes: no installed font has them
    size_t order = 0;               // in painting order among texts and areas
    Rect Ink() const;               // every line's inked area together
};

/// An area painted: an image, a gauge, a fill of the game's.
struct DrawnArea {
    const Element* element = nullptr; // nullptr: a fill of the game's
    int tag = 0;
    Rect area;
    bool opaque = false; // nothing drawn before it shows through anywhere in `area`
    bool image = false;  // an image, button face or back frame picture a text may sit on
    size_t order = 0;
};

struct DrawTrace {
    std::vector<DrawnText> texts;
    std::vector<DrawnArea> areas;
    std::vector<size_t> scrims; // where in painting order a popup's scrim dims all drawn before it
    float screen_w = 0, screen_h = 0;
    void clear() {
        texts.clear();
        areas.clear();
        scrims.clear();
    }
};

enum class FindingKind { Overlap, Overflow, Cut, Contrast, Placeholder, Glyph };
const char* FindingName(FindingKind kind);

struct LayoutFinding {
    FindingKind kind = FindingKind::Overlap;
    int tag = 0;             // the panel of the first element named (0: the game's world)
    std::vector<int> ids;    // the elements involved (0 for a text the game paints)
    std::vector<int> tags;   // the panel of each element, beside `ids`
    std::vector<Rect> rects; // the rectangles involved, in screen points
    std::string detail;      // the texts, and the figures that make it a finding
};

struct LayoutRules {
    /// Strings the panels show until the game writes them; checked only where a game stands behind the
    /// host (otherwise leave this empty: behind the passive game placeholders are expected).
    std::vector<std::string> placeholders;
    /// Behind the passive game every look of a control built at one place shows (five language names, seven
    /// bubble texts): texts of one panel placed at one point are then not an overlap. Where a game stands
    /// behind the host it keeps one look visible, and the overlap is a finding.
    bool looks_shown = false;
    double min_contrast = 3.0;
    float tolerance = 1.0f; // points an inked area may run over before it counts
};

/// The contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(Rgba a, Rgba b);

/// The findings on a screen already drawn with a trace.
std::vector<LayoutFinding> CheckLayout(const UIHost& host, const DrawTrace& trace, const LayoutRules& rules);
/// Draws the screen (as RenderScreen, at one pixel per point) and checks it.
std::vector<LayoutFinding> CheckLayout(const UIHost& host, const WorldPainter* painter,
                                       const LayoutRules& rules);

/// Marks each finding's rectangles on `image` (drawn at `pixels_per_point`), numbered in order.
void MarkFindings(Image& image, const UIHost& host, const std::vector<LayoutFinding>& findings,
                  float pixels_per_point = 1);

} // namespace reef::render
