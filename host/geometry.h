// Points, rectangles and the transforms of the element tree.
// Coordinates are points with the origin at the screen centre, x to the right and y upwards.
#pragma once

#include <algorithm>

namespace reef {

inline constexpr float kRadiansPerDegree = 3.14159265358979f / 180;

struct Vec2 {
    float x = 0, y = 0;
};

// An axis-aligned rectangle given by its lower-left and upper-right corners. Empty when w or h <= 0.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static Rect Centered(float cx, float cy, float w, float h) {
        return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    /// An empty rectangle contains no point, not even its own corner.
    bool contains(Vec2 p) const { return !empty() && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    float area() const { return empty() ? 0 : w() * h(); }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    Rect intersected(const Rect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Maps an element's local coordinates to the screen: screen = origin + scale * local.
// Actions compose through it: a move adds its displacement (scaled by the actions above it), a scale
// multiplies.
struct Xform {
    float x = 0, y = 0, s = 1;

    Vec2 apply(Vec2 p) const { return {x + s * p.x, y + s * p.y}; }
    Rect apply(const Rect& r) const { return {x + s * r.x0, y + s * r.y0, x + s * r.x1, y + s * r.y1}; }
    Vec2 inverse(Vec2 p) const { return s == 0 ? Vec2{} : Vec2{(p.x - x) / s, (p.y - y) / s}; }
};

} // namespace reef
