// What every picture of our own (render/art.cpp, render/art_pieces.cpp) is drawn with: its colours made
// lighter, darker or see-through, and its round-ended lines.
#pragma once

#include "host/painter.h"

namespace reef::render::art {

inline constexpr double kPi = 3.14159265358979;

/// Towards white by `t` (0 to 1).
inline Color Lighter(Color c, double t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
/// Towards black: each channel times `f`.
inline Color Darker(Color c, double f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
inline Color Alpha(Color c, double a) {
    return {c.r, c.g, c.b, a};
}
/// Strokes the path with round joins and ends.
inline void Line(Painter& p, Color c, double width) {
    StrokeStyle s;
    s.width = width, s.join = LineJoin::Round, s.cap = LineCap::Round;
    p.Stroke(c, s);
}

} // namespace reef::render::art
