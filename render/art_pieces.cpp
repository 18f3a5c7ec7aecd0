/*
 * Draws the collection's small pictures, each picked by its text key from one table that pairs a
 * name with a drawing function. A lookup turns the frame's colour into an opaque one and hands it
 * on, and the chosen function derives its shades from that colour. Pieces are painted back to
 * front, starting with the ground shadow, so the order of the fills and strokes decides what
 * covers what. Sizes are fractions of the box, with y growing downwards from its centre.
 */
#include "render/art_pieces.h"

#include "render/art_tools.h"

#include <algorithm>
#include <cmath>

namespace reef::render::art {

namespace {

// Scales 0-255 channels to 0-1, so 51 becomes 0.2. Only r, g and b are read; alpha is fixed at 1.
Color Of(Rgba c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1};
}
// A soft shadow on the ground beneath a piece.
void Shadow(Painter& p, double w, double h) {
    p.BeginPath();
    p.Ellipse(0, h * 0.4, w * 0.3, h * 0.06);
    p.Fill(Color{0, 0, 0, 0.22});
}

// A scallop: a ribbed fan from its hinge, its rim scalloped, two ears at the hinge.
void Shell(Painter& p, Color c, double w, double h) {
    // The outline stops thinning below a width of 45, where 0.02 of it would drop under 0.9. The
    // radius comes from w but the centre and hinge from h, so the proportions hold only in a
    // square box.
    const double e = std::max(0.9, w * 0.02), hinge = h * 0.34, cy = h * 0.04, r = w * 0.42;
    Shadow(p, w, h);
    // The ears go first so that the fan, painted later, covers their inner upper part.
    p.BeginPath();
    p.MoveTo(-w * 0.14, hinge - h * 0.04);
    p.LineTo(-w * 0.24, h * 0.42);
    p.LineTo(w * 0.24, h * 0.42);
    p.LineTo(w * 0.14, hinge - h * 0.04);
    p.ClosePath();
    p.Fill(Darker(c, 0.85));
    Line(p, Darker(c, 0.5), e);
    constexpr int kScallops = 7;
    // The angle runs from pi to 2 pi, which with y down passes over the top: t = 0 is the left
    // end, 0.5 the highest point, 1 the right end.
    auto rim = [&](double t, double out) { // a point of the rim, t from 0 (left) to 1 (right)
        const double a = kPi + t * kPi * 1.0;
        return std::pair<double, double>{r * out * std::cos(a), cy + r * out * std::sin(a)};
    };
    p.BeginPath();
    p.MoveTo(0, hinge);
    auto [x0, y0] = rim(0, 1);
    p.LineTo(x0, y0);
    // Each scallop is one curve over a seventh of the rim. Its ends lie on the radius and its two
    // control points 12% beyond it, which makes the bulge; the first runs from t = 0 to 1/7.
    for (int i = 0; i < kScallops; ++i) {
        const auto [ax, ay] = rim((i + 0.3) / kScallops, 1.12);
        const auto [bx, by] = rim((i + 0.7) / kScallops, 1.12);
        const auto [x, y] = rim((i + 1.0) / kScallops, 1);
        p.CurveTo(ax, ay, bx, by, x, y);
    }
    p.ClosePath();
    p.Fill(Gradient::Linear(0, cy - r, 0, hinge).Stop(0, Lighter(c, 0.45)).Stop(1, Darker(c, 0.8)));
    Line(p, Darker(c, 0.5), e);
    p.BeginPath(); // the ribs, from the hinge to each scallop's middle
    for (int i = 0; i < kScallops; ++i) {
        const auto [x, y] = rim((i + 0.5) / kScallops, 0.96);
        p.MoveTo(0, hinge - h * 0.04);
        p.LineTo(x, y);
    }
    Line(p, Alpha(Darker(c, 0.55), 0.55), e * 0.8);
}

// A branching coral on a small rock: thick round branches, edged darker, lit on one side.
void Coral(Painter& p, Color c, double w, double h) {
    const double e = std::max(0.9, w * 0.02), thick = w * 0.1;
    Shadow(p, w, h);
    p.BeginPath();
    p.Ellipse(0, h * 0.36, w * 0.2, h * 0.08);
    p.Fill(Color{0.55, 0.5, 0.45, 1});
    Line(p, Color{0.35, 0.32, 0.3, 1}, e);
    // Each row is one segment: start x, y, then end x, y, as fractions of the box. A fork holds
    // together only because its rows repeat the same point, so move shared points together.
    static constexpr double kBranches[][4] = {
        {0, 0.34, 0, 0.08},           {0, 0.2, -0.22, -0.04}, {-0.22, -0.04, -0.26, -0.32},
        {-0.22, -0.04, -0.37, -0.14}, {0, 0.08, 0.2, -0.12},  {0.2, -0.12, 0.17, -0.38},
        {0.2, -0.12, 0.35, -0.22},    {0, 0.08, 0.03, -0.4},
    };
    auto branches = [&] {
        p.BeginPath();
        for (const auto& b : kBranches) {
            p.MoveTo(b[0] * w, b[1] * h);
            p.LineTo(b[2] * w, b[3] * h);
        }
    };
    // The wide dark pass must come first. At w = 100 it is 14 wide and the colour over it 10,
    // leaving a rim of 2 on both sides and hiding the dark edges where branches meet.
    branches();
    Line(p, Darker(c, 0.55), thick + 2 * e);
    branches();
    Line(p, c, thick);
    p.BeginPath(); // the light down the left of each branch
    for (const auto& b : kBranches) {
        p.MoveTo(b[0] * w - thick * 0.22, b[1] * h);
        p.LineTo(b[2] * w - thick * 0.22, b[3] * h);
    }
    Line(p, Alpha(Lighter(c, 0.5), 0.7), thick * 0.3);
}

// A pearl: a lustrous sphere with a glint.
void Pearl(Painter& p, Color c, double w, double h) {
    const double r = w * 0.3, cy = h * 0.02;
    Shadow(p, w, h);
    p.BeginPath();
    p.Circle(0, cy, r);
    // The light starts from a small circle up and to the left, which lies wholly inside the
    // sphere's own circle, so the shading covers the whole disc.
    p.Fill(Gradient::Radial(-r * 0.35, cy - r * 0.4, r * 0.1, 0, cy, r)
               .Stop(0, Lighter(c, 0.85))
               .Stop(0.6, Lighter(c, 0.25))
               .Stop(1, Darker(c, 0.72)));
    Line(p, Darker(c, 0.55), std::max(0.9, w * 0.016));
    p.BeginPath();
    p.Ellipse(-r * 0.38, cy - r * 0.42, r * 0.22, r * 0.14);
    p.Fill(Color{1, 1, 1, 0.85});
}

// A sea star: five round-tipped arms, dotted.
void Star(Painter& p, Color c, double w, double h) {
    const double outer = w * 0.44, inner = w * 0.19, cy = h * 0.03;
    // Steps of 36 degrees from straight up: even k are arm tips, odd k the notches between them.
    auto at = [&](int k, double radius) {
        const double a = -kPi / 2 + k * kPi / 5;
        return std::pair<double, double>{radius * std::cos(a), cy + radius * std::sin(a)};
    };
    Shadow(p, w, h);
    p.BeginPath();
    for (int k = 0; k < 10; ++k) {
        const auto [x, y] = at(k, k % 2 ? inner : outer);
        k == 0 ? p.MoveTo(x, y) : p.LineTo(x, y);
    }
    p.ClosePath();
    p.Fill(Gradient::Radial(-w * 0.08, cy - h * 0.1, w * 0.05, 0, cy, outer)
               .Stop(0, Lighter(c, 0.35))
               .Stop(1, Darker(c, 0.75)));
    StrokeStyle edge{std::max(1.5, w * 0.05), LineJoin::Round};
    // Half of this stroke falls outside the path: at w = 100 it is 5 wide, so the tips reach 46.5
    // rather than 44.
    p.Stroke(Darker(c, 0.6), edge); // the round tips
    // Stepping by two visits the arms only, with dots at 35% and 62% of the way to the tip.
    for (int k = 0; k < 10; k += 2)
        for (double along : {0.35, 0.62}) {
            const auto [x, y] = at(k, outer * along);
            p.BeginPath();
            p.Circle(x, y, w * 0.03);
            p.Fill(Lighter(c, 0.55));
        }
}

// An old coin: a worn disc with a raised rim and a square hole.
void Coin(Painter& p, Color c, double w, double h) {
    const double r = w * 0.4, cy = h * 0.0, e = std::max(0.9, w * 0.018);
    Shadow(p, w, h);
    p.BeginPath();
    p.Circle(0, cy, r);
    p.Fill(Gradient::Radial(-r * 0.3, cy - r * 0.35, r * 0.1, 0, cy, r)
               .Stop(0, Lighter(c, 0.55))
               .Stop(1, Darker(c, 0.7)));
    Line(p, Darker(c, 0.45), e);
    p.BeginPath();
    p.Circle(0, cy, r * 0.76);
    Line(p, Alpha(Darker(c, 0.55), 0.8), e);
    p.BeginPath();
    p.Rect(-r * 0.2, cy - r * 0.2, r * 0.4, r * 0.4);
    p.Fill(Darker(c, 0.35));
    Line(p, Darker(c, 0.3), e * 0.8);
    // The marks sit on the diagonals at 0.48 r, clear of the hole's corners at about 0.28 r and
    // the inner ring at 0.76 r.
    for (int k = 0; k < 4; ++k) { // the marks struck around the hole
        const double a = kPi / 4 + k * kPi / 2;
        p.BeginPath();
        p.Circle(r * 0.48 * std::cos(a), cy + r * 0.48 * std::sin(a), r * 0.07);
        p.Fill(Darker(c, 0.5));
    }
}

using Drawer = void (*)(Painter&, Color, double, double);
// Both lookups below read this table, so a new piece needs just a row here and a function of the
// same signature.
constexpr std::pair<std::string_view, Drawer> kPieces[] = {
    {"shell", Shell}, {"coral", Coral}, {"pearl", Pearl}, {"star", Star}, {"coin", Coin}};

} // namespace

bool IsPiece(std::string_view key) {
    for (const auto& [name, draw] : kPieces)
        if (key == name) return true;
    return false;
}

// On an unknown key nothing is drawn and the painter is left untouched, so the caller can try
// other pictures.
bool DrawPiece(Painter& p, std::string_view key, double w, double h, Rgba base) {
    for (const auto& [name, draw] : kPieces)
        if (key == name) {
            draw(p, Of(base), w, h);
            return true;
        }
    return false;
}

} // namespace reef::render::art
