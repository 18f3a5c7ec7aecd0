// The one drawing interface of the look and of the game: a path, its fill and its stroke, a clip, a
// transform, a group alpha, image blits and text runs, in the manner of a browser's 2D canvas. The
// rasteriser's backend draws with cairo (render/cairo_painter.h), its recording keeps the calls to be
// drawn again (render/recording_painter.h); a second backend implements the same calls.
//
// Coordinates are the painter's user space: x right, y down, mapped to the surface by the current
// transform. As on a canvas, a path stays after it is filled, stroked or clipped, until BeginPath; Save
// and Restore nest the transform and the clip (never the path).
#pragma once

#include "host/element.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace reef {

/// A colour with components from 0 to 1, not premultiplied.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    static Color Of(Rgba c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }
    bool operator==(const Color&) const = default;
};

/// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    double X(double x, double y) const { return a * x + c * y + e; }
    double Y(double x, double y) const { return b * x + d * y + f; }
    /// This transform applied after `inner`.
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    bool operator==(const Affine&) const = default;
};

enum class LineJoin : uint8_t { Miter, Round, Bevel };
enum class LineCap : uint8_t { Butt, Round, Square };

struct StrokeStyle {
    double width = 1;
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    double dash_on = 0, dash_off = 0; // a dash of `dash_on` then a gap of `dash_off`; 0: a solid line
};

struct ColorStop {
    double at = 0;
    Color color;
};

/// A linear gradient from (x0, y0) to (x1, y1), or a radial one from the circle (x0, y0, r0) to the circle
/// (x1, y1, r1), in the user space of the fill that uses it. Holds its stops itself: a gradient costs no
/// allocation.
struct Gradient {
    enum class Kind : uint8_t { Linear, Radial };
    static constexpr int kMaxStops = 4;
    Kind kind = Kind::Linear;
    double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
    std::array<ColorStop, kMaxStops> stops{};
    int count = 0;

    static Gradient Linear(double x0, double y0, double x1, double y1) {
        Gradient g;
        g.x0 = x0, g.y0 = y0, g.x1 = x1, g.y1 = y1;
        return g;
    }
    static Gradient Radial(double x0, double y0, double r0, double x1, double y1, double r1) {
        Gradient g = Linear(x0, y0, x1, y1);
        g.kind = Kind::Radial, g.r0 = r0, g.r1 = r1;
        return g;
    }
    /// Adds a stop; beyond kMaxStops, the stop is dropped.
    Gradient& Stop(double at, Color c) {
        if (count < kMaxStops) stops[size_t(count++)] = {at, c};
        return *this;
    }
};

/// An image a painter can blit: an atlas the renderer loaded. `handle` is the backend's own; `path` names
/// its file, for a backend that loads images by name.
struct ImageRef {
    const void* handle = nullptr;
    std::string_view path;
    bool operator==(const ImageRef&) const = default;
};

/// A text laid out by the text layout (render/text_layout.h): what a painter shows or outlines. `layout`
/// is the layout's own, read only by the backend that shows it; the sizes are in the user space it is
/// shown in, from the run's top-left corner.
struct TextRun {
    const void* layout = nullptr;
    std::string_view text;
    double w = 0, h = 0;                               // its logical size
    double ink_x = 0, ink_y = 0, ink_w = 0, ink_h = 0; // where its glyphs' ink lies
};

class Painter {
  public:
    virtual ~Painter() = default;

    // The state: Save pushes the transform and the clip, Restore pops them (an unmatched Restore does
    // nothing).
    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual void Translate(double dx, double dy) = 0;
    /// A negative factor mirrors: Scale(-1, 1) turns what follows to face the other way.
    virtual void Scale(double sx, double sy) = 0;
    /// Turns what follows by `radians`, clockwise on the screen (y points down).
    virtual void Rotate(double radians) = 0;
    /// Multiplies the current transform by `m` (m applies first).
    virtual void Transform(const Affine& m) = 0;

    // The path.
    virtual void BeginPath() = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    /// A cubic Bézier curve from the current point through controls (c1x, c1y) and (c2x, c2y) to (x, y).
    virtual void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
    /// An arc of the circle at (cx, cy) from angle `from` to `to` (radians, increasing clockwise on the
    /// screen), joined by a line to the current point if there is one.
    virtual void Arc(double cx, double cy, double r, double from, double to) = 0;
    virtual void ClosePath() = 0;
    // Closed subpaths of their own.
    virtual void Rect(double x, double y, double w, double h) = 0;
    /// A rectangle with corners of radius `r`, held to half its shorter side; no radius: a Rect.
    virtual void RoundRect(double x, double y, double w, double h, double r) = 0;
    virtual void Ellipse(double cx, double cy, double rx, double ry) = 0;
    virtual void Circle(double cx, double cy, double r) = 0;

    // Painting the path.
    virtual void Fill(Color c) = 0;
    virtual void Fill(const Gradient& g) = 0;
    virtual void Stroke(Color c, const StrokeStyle& style) = 0;
    /// Intersects the clip with the path.
    virtual void Clip() = 0;
    /// Sets every pixel within the clip to `c`, whatever the transform.
    virtual void Clear(Color c) = 0;

    /// What is drawn from here to EndGroup is drawn apart, then laid on what lies beneath at `alpha`.
    virtual void BeginGroup() = 0;
    virtual void EndGroup(double alpha) = 0;

    // Images.
    /// The part (sx, sy, sw, sh) of an image, in its pixels, scaled onto the box (dx, dy, dw, dh).
    virtual void Image(const ImageRef& image, double sx, double sy, double sw, double sh, double dx,
                       double dy, double dw, double dh) = 0;
    /// A frame of a catalogue sheet drawn as the panels draw it, centred on (cx, cy), `scale` user units
    /// a point.
    virtual void Frame(std::string_view sheet, int frame, double cx, double cy, double scale) = 0;

    // Texts. A text is laid out at the size it is shown, never stretched: a transform moves, mirrors or
    // turns its place, and its size follows the transform's scale.
    /// A run with its top-left corner at (x, y), filled in `c` (an emoji keeps its own colours).
    virtual void ShowRun(const TextRun& run, double x, double y, Color c) = 0;
    /// The outlines of a run's glyphs, added to the path.
    virtual void RunPath(const TextRun& run, double x, double y) = 0;
    /// A text laid out here in the system font at `size` user units, its lines centred on (x, y).
    virtual void Text(std::string_view text, double x, double y, double size, Color c) = 0;
    /// How wide Text lays `text` out at `size`, in the same units; whatever the transform, a text measures
    /// the same drawn live and recorded.
    virtual double TextWidth(std::string_view text, double size) = 0;
};

} // namespace reef
