/*
 * Draws the aquarium's pictures as vector paths, choosing the drawing by a text key: a name,
 * sometimes followed by a space and either a fish part or a digit. Each picture is laid out in
 * fractions of a w by h box centred on the origin with y growing downward, so -h/2 is the top.
 * Draw offers the key to the pieces first, then tries the fish, the waters and sands, and last a
 * table of single objects. Known, Aspect and Still answer questions about the same keys without
 * drawing, from name lists of their own, so a new key has to be entered in each list that concerns
 * it. Shapes are painted back to front, and the order of calls decides what hides what.
 */
#include "render/art.h"

#include "render/art_pieces.h"
#include "render/art_tools.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace reef::render::art {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xff7b1c gives 255/255, 123/255 and 28/255, about 1,
// 0.48 and 0.11. Bits above the lowest 24 are masked away, so opacity comes from `a` alone.
Color Hex(uint32_t rgb, double a = 1) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
// A top-to-bottom fall from `top` to `bottom` over y0..y1.
Gradient Fall(double y0, double y1, Color top, Color bottom) {
    // Both ends share x = 0, so the colour depends on y only and shapes side by side at one height
    // are shaded alike.
    return Gradient::Linear(0, y0, 0, y1).Stop(0, top).Stop(1, bottom);
}

// The fish's palettes and marks.
enum class Mark : uint8_t { None, Bands, Stripes, Scales, Tang };
// One fish's look. Colours are 0xRRGGBB for Hex; body and belly are the two ends of the fall over
// the trunk, and marks chooses which pattern is painted in the mark colour.
struct Fish {
    const char* key;
    uint32_t body, belly, fin, mark;
    Mark marks;
    bool tall; // a tall body with long fins above and below
};
// The keys here must match the names in Aspect exactly, since a fish that has no row there gets no
// ratio of its own.
constexpr Fish kFish[] = {
    {"clownfish", 0xff7b1c, 0xffb066, 0xff9a3d, 0xffffff, Mark::Bands, false},
    {"goldfish", 0xf5a614, 0xffe08a, 0xffc94d, 0xfff1c1, Mark::Scales, false},
    {"angelfish", 0xf3d34a, 0xfff3b0, 0xe9b92c, 0x2b2b2b, Mark::Stripes, true},
    {"parrotfish", 0x1fb7a6, 0xa8f0d8, 0xff7b54, 0xff9f6e, Mark::Scales, false},
    {"tang", 0x3a5bd9, 0x7f9cff, 0xffd23f, 0x14194a, Mark::Tang, false},
};

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid and nobody frees it; null means the word is no fish.
const Fish* FishNamed(std::string_view key) {
    for (const Fish& f : kFish)
        if (key == f.key) return &f;
    return nullptr;
}

// The body's outline, facing right: nose at the right, the tail's root at the left.
void BodyPath(Painter& p, double w, double h, bool tall) {
    // ry is the half height the curves are built on. A tall body takes only 0.3 of h, leaving room
    // in the box for its long fins. For a 66 by 42 fish that is not tall, ry is 17.64, the nose
    // lies at 33 and the root at -18.48.
    const double ry = h * (tall ? 0.3 : 0.42), nose = w * 0.5, root = -w * 0.28;
    // Leaves the outline as the painter's current path without painting it, so that the caller can
    // fill it, clip to it or stroke it.
    p.BeginPath();
    p.MoveTo(nose, h * 0.02);
    p.CurveTo(nose - w * 0.06, -ry * 1.05, w * -0.05, -ry * 1.1, root, -ry * 0.28);
    p.CurveTo(root - w * 0.03, 0, root - w * 0.03, 0, root, ry * 0.28);
    p.CurveTo(w * -0.05, ry * 1.1, nose - w * 0.06, ry * 0.95, nose, h * 0.02);
    p.ClosePath();
}

// Draw calls this before Body: the tail starts at -0.24w, inside the trunk whose root is at
// -0.28w, and the trunk then covers the join.
void Tail(Painter& p, const Fish& f, double w, double h) {
    // A fish with Tang marks takes its tail colour from here, so changing the fin colour in its
    // row alters the other fins but not the tail.
    const Color fin = Hex(f.marks == Mark::Tang ? 0xffd23f : f.fin);
    const double x0 = -w * 0.24, x1 = -w * 0.5, spread = h * 0.4;
    p.BeginPath();
    p.MoveTo(x0, -h * 0.05);
    p.CurveTo(x0 - w * 0.1, -spread * 0.6, x1 - w * 0.02, -spread * 1.05, x1, -spread);
    p.CurveTo(x1 + w * 0.06, -spread * 0.3, x1 + w * 0.06, spread * 0.3, x1, spread);
    p.CurveTo(x1 - w * 0.02, spread * 1.05, x0 - w * 0.1, spread * 0.6, x0, h * 0.05);
    p.ClosePath();
    // The gradient runs leftwards from x0 to x1, so stop 0 is the dark root and stop 1 the light
    // tip.
    p.Fill(Gradient::Linear(x0, 0, x1, 0).Stop(0, Darker(fin, 0.85)).Stop(1, Lighter(fin, 0.25)));
    // The floor keeps the edge visible on small pictures; w * 0.012 overtakes 0.8 only when w is
    // above about 67. The other line widths that use max work the same way.
    Line(p, Darker(fin, 0.6), std::max(0.8, w * 0.012));
    // Rays of the fin.
    p.BeginPath();
    // The five rays fan out: they start 0.01h apart at the root and end 0.38 * 0.4h = 0.152h
    // apart, so the outermost stop at 0.304h, within the tail's spread of 0.4h.
    for (int i = -2; i <= 2; ++i) {
        p.MoveTo(x0 - w * 0.02, i * h * 0.01);
        p.LineTo(x1 + w * 0.05, i * spread * 0.38);
    }
    Line(p, Alpha(Darker(fin, 0.7), 0.5), std::max(0.6, w * 0.008));
}

// Must run before Body, which paints over the roots of these fins.
void Fins(Painter& p, const Fish& f, double w, double h) {
    const Color fin = Hex(f.fin);
    // Negative because up is negative. The tall fish's lower fin uses -top to set its root at the
    // mirrored height on the belly.
    const double top = -h * (f.tall ? 0.28 : 0.36);
    // The back fin, and for a tall fish a long one beneath too.
    p.BeginPath();
    p.MoveTo(w * 0.18, top + h * 0.04);
    if (f.tall) {
        p.CurveTo(w * 0.05, -h * 0.5, -w * 0.2, -h * 0.52, -w * 0.3, -h * 0.48);
        p.CurveTo(-w * 0.2, -h * 0.3, -w * 0.15, -h * 0.2, -w * 0.18, top + h * 0.1);
    } else {
        p.CurveTo(w * 0.1, top - h * 0.2, -w * 0.12, top - h * 0.18, -w * 0.2, top + h * 0.08);
    }
    p.ClosePath();
    // There is no BeginPath here: the lower fin joins the back fin's path, so the single fill and
    // stroke below paint both.
    if (f.tall) {
        p.MoveTo(w * 0.12, -top - h * 0.04);
        p.CurveTo(w * 0.0, h * 0.5, -w * 0.2, h * 0.52, -w * 0.28, h * 0.48);
        p.CurveTo(-w * 0.2, h * 0.3, -w * 0.15, h * 0.2, -w * 0.18, -top - h * 0.1);
        p.ClosePath();
    }
    p.Fill(Alpha(Lighter(fin, 0.1), 0.92));
    Line(p, Darker(fin, 0.6), std::max(0.8, w * 0.012));
}

// Paints the trunk, then the marks and gloss clipped to it, then the outline, and last the side
// fin, eye and mouth, which must lie on top of the marks.
void Body(Painter& p, const Fish& f, double w, double h) {
    const Color body = Hex(f.body), belly = Hex(f.belly), mark = Hex(f.mark);
    BodyPath(p, w, h, f.tall);
    p.Fill(Fall(-h * 0.42, h * 0.42, Darker(body, 0.9), belly));
    // The Save pairs with the Restore after the gloss. Without that pair the outline, side fin and
    // face would be clipped too.
    p.Save();
    BodyPath(p, w, h, f.tall);
    p.Clip();
    switch (f.marks) {
    case Mark::Bands: // white bands edged in black
        // The ellipses are 0.6h in half height, taller than the trunk, so the clip trims them into
        // bands running from back to belly. Each is filled and edged before the next one starts.
        for (double x : {0.26, -0.04}) {
            p.BeginPath();
            p.Ellipse(w * x, 0, w * 0.07, h * 0.6);
            p.Fill(mark);
            Line(p, Hex(0x1b1b1b), std::max(1.0, w * 0.02));
        }
        break;
    case Mark::Stripes:
        p.BeginPath();
        for (double x : {0.22, 0.02, -0.18}) p.Rect(w * x - w * 0.03, -h * 0.5, w * 0.06, h);
        p.Fill(Alpha(mark, 0.85));
        break;
    case Mark::Scales:
        p.BeginPath();
        for (int row = -1; row <= 1; ++row)
            for (int col = 0; col < 4; ++col) {
                // Odd rows shift by 0.06w, half the 0.12w column step, so the scales interlock.
                // row & 1 is 1 for row -1 as well: row 0 has centres at 0.12w, 0, -0.12w and
                // -0.24w, rows -1 and 1 at 0.18w, 0.06w, -0.06w and -0.18w.
                const double cx = w * (0.12 - 0.12 * col) + (row & 1) * w * 0.06, cy = row * h * 0.16;
                p.MoveTo(cx - w * 0.05, cy);
                p.CurveTo(cx - w * 0.03, cy + h * 0.09, cx + w * 0.03, cy + h * 0.09, cx + w * 0.05, cy);
            }
        Line(p, Alpha(mark, 0.7), std::max(0.7, w * 0.012));
        break;
    case Mark::Tang: // the dark sweep along the back
        p.BeginPath();
        p.MoveTo(w * 0.3, -h * 0.18);
        // The two curves end at the starting point, so the shape is closed without ClosePath.
        p.CurveTo(w * 0.1, -h * 0.02, -w * 0.1, -h * 0.3, -w * 0.3, h * 0.02);
        p.CurveTo(-w * 0.05, -h * 0.1, w * 0.05, h * 0.08, w * 0.3, -h * 0.18);
        p.Fill(mark);
        break;
    case Mark::None: break;
    }
    // The gloss on the back.
    p.BeginPath();
    p.Ellipse(w * 0.08, -h * 0.2, w * 0.28, h * 0.1);
    p.Fill(Hex(0xffffff, 0.28));
    p.Restore();
    // The marks have replaced the path, so the outline is built again. It is stroked after the
    // Restore because the clip would cut away the outer half of the line, and it covers the cut
    // ends of the marks.
    BodyPath(p, w, h, f.tall);
    Line(p, Darker(body, 0.55), std::max(0.9, w * 0.016));
    // The side fin, half seen through.
    p.BeginPath();
    p.MoveTo(w * 0.12, h * 0.06);
    p.CurveTo(w * 0.02, h * 0.22, -w * 0.08, h * 0.22, -w * 0.06, h * 0.12);
    p.ClosePath();
    p.Fill(Alpha(Lighter(Hex(f.fin), 0.3), 0.75));
    // The eye with its highlight, and a smile.
    const double ex = w * 0.33, ey = -h * 0.07, er = std::max(1.5, h * 0.1);
    p.BeginPath();
    p.Circle(ex, ey, er);
    p.Fill(Hex(0xffffff));
    p.BeginPath();
    p.Circle(ex + er * 0.2, ey, er * 0.62);
    p.Fill(Hex(0x14141e));
    p.BeginPath();
    p.Circle(ex + er * 0.4, ey - er * 0.3, er * 0.24);
    p.Fill(Hex(0xffffff));
    p.BeginPath();
    p.MoveTo(w * 0.42, h * 0.1);
    p.CurveTo(w * 0.44, h * 0.14, w * 0.47, h * 0.13, w * 0.48, h * 0.1);
    Line(p, Darker(body, 0.45), std::max(0.7, w * 0.012));
}

// The shell is painted after the legs and claws because it hides where the limbs begin; the eyes
// come last and stand above it.
void Crab(Painter& p, double w, double h) {
    const Color shell = Hex(0xe63946);
    // Legs, then claws, then the shell over them.
    p.BeginPath();
    for (int side : {-1, 1})
        for (int i = 0; i < 3; ++i) {
            // side mirrors the legs. They start at 0.2w, 0.27w and 0.34w from the middle and end
            // 0.12w further out, so the outermost foot is at 0.46w, still inside the box.
            const double x = side * w * (0.2 + 0.07 * i);
            p.MoveTo(x, h * 0.1);
            p.LineTo(x + side * w * 0.1, h * 0.3);
            p.LineTo(x + side * w * 0.12, h * 0.46);
        }
    Line(p, Darker(shell, 0.7), std::max(1.2, w * 0.035));
    for (int side : {-1, 1}) {
        p.BeginPath();
        p.MoveTo(side * w * 0.25, -h * 0.05);
        p.LineTo(side * w * 0.38, -h * 0.22);
        Line(p, Darker(shell, 0.7), std::max(1.2, w * 0.04));
        p.BeginPath();
        p.MoveTo(side * w * 0.38, -h * 0.28);
        p.Arc(side * w * 0.38, -h * 0.28, w * 0.11, side > 0 ? -0.2 * kPi : 1.2 * kPi,
              side > 0 ? 1.35 * kPi : 2.35 * kPi);
        p.ClosePath();
        p.Fill(Fall(-h * 0.5, -h * 0.1, Lighter(shell, 0.25), Darker(shell, 0.8)));
        Line(p, Darker(shell, 0.55), std::max(0.8, w * 0.015));
    }
    p.BeginPath();
    p.Ellipse(0, h * 0.08, w * 0.34, h * 0.3);
    p.Fill(Fall(-h * 0.22, h * 0.38, Lighter(shell, 0.2), Darker(shell, 0.75)));
    Line(p, Darker(shell, 0.55), std::max(0.9, w * 0.016));
    p.BeginPath();
    p.Ellipse(-w * 0.05, -h * 0.06, w * 0.16, h * 0.07);
    p.Fill(Hex(0xffffff, 0.3));
    for (int side : {-1, 1}) {
        p.BeginPath();
        p.MoveTo(side * w * 0.08, -h * 0.12);
        p.LineTo(side * w * 0.1, -h * 0.3);
        Line(p, Darker(shell, 0.6), std::max(1.0, w * 0.025));
        p.BeginPath();
        p.Circle(side * w * 0.1, -h * 0.33, h * 0.08);
        p.Fill(Hex(0xffffff));
        p.BeginPath();
        // The shift is not multiplied by side, so both pupils sit to the right and the eyes look
        // the same way.
        p.Circle(side * w * 0.1 + h * 0.015, -h * 0.33, h * 0.045);
        p.Fill(Hex(0x14141e));
    }
}

// A face filled from light at the top to its colour's dark at the bottom, edged darker.
void Face(Painter& p, Color c, double y0, double y1, double edge) {
    // Paints the path the caller has just built, and relies on Fill leaving that path in place for
    // the stroke. y0 and y1 should be the top and bottom of the whole path, since several shapes
    // in one path share a single fall of light.
    p.Fill(Fall(y0, y1, Lighter(c, 0.25), Darker(c, 0.78)));
    Line(p, Darker(c, 0.5), edge);
}

void Castle(Painter& p, double w, double h) {
    const Color stone = Hex(0xc9b99a), roof = Hex(0x3a6ea5);
    const double e = std::max(0.9, w * 0.012), foot = h * 0.5;
    // cx is the tower's middle, tw its width and top the height where the stonework ends. The roof
    // rises another 0.2h, so the middle tower's tip is at -0.32h - 0.2h = -0.52h, where the
    // flagpole starts too.
    auto tower = [&](double cx, double tw, double top) {
        p.BeginPath();
        p.Rect(cx - tw / 2, top, tw, foot - top);
        Face(p, stone, top, foot, e);
        p.BeginPath(); // the pointed roof
        p.MoveTo(cx - tw * 0.62, top);
        p.LineTo(cx, top - h * 0.2);
        p.LineTo(cx + tw * 0.62, top);
        p.ClosePath();
        Face(p, roof, top - h * 0.2, top, e);
        p.BeginPath(); // a window
        p.RoundRect(cx - tw * 0.14, top + h * 0.08, tw * 0.28, h * 0.1, tw * 0.14);
        p.Fill(Hex(0x2b2f4a));
    };
    p.BeginPath(); // the wall and its battlements
    p.Rect(-w * 0.4, -h * 0.12, w * 0.8, foot + h * 0.12);
    // The battlements reach from -0.2h to -0.11h and so sink 0.01h into the wall, whose top is at
    // -0.12h; this leaves no gap between them.
    for (int i = 0; i < 5; ++i) p.Rect(-w * 0.4 + i * w * 0.18, -h * 0.2, w * 0.09, h * 0.09);
    Face(p, stone, -h * 0.2, foot, e);
    tower(-w * 0.36, w * 0.26, -h * 0.22);
    tower(w * 0.36, w * 0.26, -h * 0.22);
    tower(0, w * 0.28, -h * 0.32);
    p.BeginPath(); // the gate
    p.MoveTo(-w * 0.1, foot);
    p.LineTo(-w * 0.1, h * 0.3);
    // With y growing downward the angles from pi to 2 pi pass over the top, since the sine is -1
    // at 1.5 pi. The gate thus gets a round crown; the mailbox's top uses the same range.
    p.Arc(0, h * 0.3, w * 0.1, kPi, 2 * kPi);
    p.LineTo(w * 0.1, foot);
    p.ClosePath();
    p.Fill(Hex(0x3b2a1e));
    p.BeginPath(); // stones
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i) {
            // Rows lie at 0, 0.14h and 0.28h, with the middle one shifted by 0.1w. The test below
            // can leave out stones only in the last row, which is the one beside the gate: the
            // stone at -0.08w is dropped there, while the one at -0.3w stays.
            const double x = -w * 0.3 + i * w * 0.22 + (row & 1) * w * 0.1, y = h * (0.0 + 0.14 * row);
            if (std::fabs(x) > w * 0.14 || y < h * 0.15) p.RoundRect(x, y, w * 0.09, h * 0.05, h * 0.02);
        }
    p.Fill(Alpha(Darker(stone, 0.82), 0.8));
    p.BeginPath(); // a flag
    p.MoveTo(0, -h * 0.52);
    p.LineTo(0, -h * 0.42);
    Line(p, Hex(0x5b4636), e);
    p.BeginPath();
    p.MoveTo(0, -h * 0.52);
    p.LineTo(w * 0.14, -h * 0.49);
    p.LineTo(0, -h * 0.46);
    p.Fill(Hex(0xe63946));
}

void Kelp(Painter& p, double w, double h) {
    const Color kelp = Hex(0x2fbf71), box = Hex(0x9c6b3f);
    const double e = std::max(0.9, w * 0.012);
    // Each strand gives its x in parts of w, the height of its tip in parts of h, and its width in
    // parts of w.
    const double strands[][3] = {{-0.25, -0.5, 0.09}, {0.02, -0.48, 0.1}, {0.28, -0.36, 0.08}};
    for (const auto& s : strands) {
        const double x = w * s[0], top = h * s[1], width = w * s[2];
        p.BeginPath();
        // The strands start at 0.25h, below the planter's rim at 0.2h, so they must be painted
        // before the planter hides their cut ends.
        p.MoveTo(x - width / 2, h * 0.25);
        p.CurveTo(x - width * 1.6, h * 0.0, x + width * 0.9, top + h * 0.3, x, top);
        p.CurveTo(x + width * 1.8, top + h * 0.3, x - width * 0.2, h * 0.0, x + width / 2, h * 0.25);
        p.ClosePath();
        p.Fill(Gradient::Linear(x - width, 0, x + width, 0)
                   .Stop(0, Darker(kelp, 0.7))
                   .Stop(1, Lighter(kelp, 0.3)));
        Line(p, Darker(kelp, 0.5), e);
        p.BeginPath(); // bladders
        p.Circle(x + width * 0.3, top + h * 0.28, width * 0.28);
        p.Fill(Hex(0xd9f99d));
    }
    p.BeginPath(); // the planter
    p.RoundRect(-w * 0.48, h * 0.2, w * 0.96, h * 0.3, h * 0.05);
    Face(p, box, h * 0.2, h * 0.5, e);
    p.BeginPath();
    for (int i = 1; i < 4; ++i) {
        p.MoveTo(-w * 0.48 + i * w * 0.24, h * 0.22);
        p.LineTo(-w * 0.48 + i * w * 0.24, h * 0.48);
    }
    Line(p, Darker(box, 0.6), e);
}

void Wheel(Painter& p, double w, double h) {
    const Color metal = Hex(0x8a9bb0), rim = Hex(0xf4a261);
    // The radius follows the smaller side, so the wheel stays round and does not stretch with the
    // box.
    const double e = std::max(0.9, w * 0.012), r = std::min(w, h) * 0.38, cy = -h * 0.08;
    p.BeginPath(); // the stand
    p.MoveTo(-w * 0.3, h * 0.44);
    p.LineTo(0, cy);
    p.LineTo(w * 0.3, h * 0.44);
    Line(p, Darker(metal, 0.7), std::max(2.0, w * 0.06));
    p.BeginPath(); // spokes
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3;
        p.MoveTo(0, cy);
        p.LineTo(std::cos(a) * r, cy + std::sin(a) * r);
    }
    Line(p, metal, std::max(1.0, w * 0.025));
    p.BeginPath(); // the rim
    p.Circle(0, cy, r);
    // The rim is stroked twice on the same circle. The 0.11w dark line under the 0.08w light one
    // leaves a dark edge of 0.015w on either side, as long as neither width is at its floor.
    Line(p, Darker(rim, 0.6), std::max(3.0, w * 0.11));
    p.BeginPath();
    p.Circle(0, cy, r);
    Line(p, rim, std::max(2.0, w * 0.08));
    p.BeginPath();
    p.Arc(0, cy, r, kPi * 1.1, kPi * 1.6);
    Line(p, Lighter(rim, 0.6), std::max(1.0, w * 0.025));
    p.BeginPath(); // the hub
    p.Circle(0, cy, r * 0.18);
    Face(p, metal, cy - r * 0.18, cy + r * 0.18, e);
    p.BeginPath(); // the base
    p.RoundRect(-w * 0.42, h * 0.4, w * 0.84, h * 0.1, h * 0.04);
    Face(p, Hex(0x5c677d), h * 0.4, h * 0.5, e);
}

// Runs up the outer edge and back along the inner one as a single closed outline, so the opening
// needs no separate hole.
void Arch(Painter& p, double w, double h) {
    const Color coral = Hex(0xff7f6e);
    p.BeginPath();
    p.MoveTo(-w * 0.5, h * 0.5);
    p.CurveTo(-w * 0.55, -h * 0.1, -w * 0.3, -h * 0.5, 0, -h * 0.5);
    p.CurveTo(w * 0.3, -h * 0.5, w * 0.55, -h * 0.1, w * 0.5, h * 0.5);
    p.LineTo(w * 0.24, h * 0.5);
    p.CurveTo(w * 0.26, -h * 0.05, w * 0.12, -h * 0.22, 0, -h * 0.22);
    p.CurveTo(-w * 0.12, -h * 0.22, -w * 0.26, -h * 0.05, -w * 0.24, h * 0.5);
    p.ClosePath();
    Face(p, coral, -h * 0.5, h * 0.5, std::max(0.9, w * 0.012));
    p.BeginPath();
    for (int i = 0; i < 9; ++i) {
        // The nine dots go from 1.05 pi to 1.85 pi, over the upper half. Near the crown they lie
        // at about -0.35h, midway between the outer edge at -0.5h and the inner one at -0.22h.
        const double a = kPi * (1.05 + 0.1 * i);
        p.Circle(std::cos(a) * w * 0.37, h * 0.1 + std::sin(a) * h * 0.46, w * 0.025);
    }
    p.Fill(Lighter(coral, 0.5));
}

void Chest(Painter& p, double w, double h) {
    const Color wood = Hex(0xa0522d), gold = Hex(0xf6c343);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath(); // coins spilling
    for (int i = 0; i < 4; ++i) p.Ellipse(-w * 0.2 + i * w * 0.13, -h * 0.16, w * 0.09, h * 0.06);
    Face(p, gold, -h * 0.22, -h * 0.1, e);
    p.BeginPath(); // the lid, open
    p.MoveTo(-w * 0.46, -h * 0.1);
    p.LineTo(-w * 0.4, -h * 0.46);
    p.LineTo(w * 0.4, -h * 0.46);
    p.LineTo(w * 0.46, -h * 0.1);
    p.ClosePath();
    Face(p, Darker(wood, 0.85), -h * 0.46, -h * 0.1, e);
    p.BeginPath(); // the box
    // The box begins at -0.12h and the lid ends at -0.1h, so painting the box second covers the
    // lid's lower edge.
    p.RoundRect(-w * 0.48, -h * 0.12, w * 0.96, h * 0.62, h * 0.05);
    Face(p, wood, -h * 0.12, h * 0.5, e);
    p.BeginPath(); // bands and the lock
    p.Rect(-w * 0.34, -h * 0.12, w * 0.08, h * 0.62);
    p.Rect(w * 0.26, -h * 0.12, w * 0.08, h * 0.62);
    p.RoundRect(-w * 0.07, h * 0.02, w * 0.14, h * 0.18, w * 0.03);
    Face(p, gold, -h * 0.12, h * 0.5, e);
}

void Pearls(Painter& p, double w, double h) {
    const Color shell = Hex(0xc8a2c8);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath(); // the open upper half
    p.MoveTo(-w * 0.45, h * 0.05);
    // Both control points share a height, so the curve rises three quarters of the way to them:
    // from 0.05h towards -0.55h it peaks at -0.4h, inside the box although the controls lie
    // outside. The dome of Maze peaks near -0.33h in the same way.
    p.CurveTo(-w * 0.4, -h * 0.55, w * 0.4, -h * 0.55, w * 0.45, h * 0.05);
    p.ClosePath();
    Face(p, Darker(shell, 0.9), -h * 0.45, h * 0.05, e);
    p.BeginPath(); // the lower half
    p.MoveTo(-w * 0.5, h * 0.05);
    p.CurveTo(-w * 0.4, h * 0.55, w * 0.4, h * 0.55, w * 0.5, h * 0.05);
    p.ClosePath();
    Face(p, shell, h * 0.05, h * 0.5, e);
    p.BeginPath(); // ridges
    for (int i = -2; i <= 2; ++i) {
        p.MoveTo(0, h * 0.45);
        p.LineTo(i * w * 0.16, h * 0.1);
    }
    Line(p, Alpha(Darker(shell, 0.6), 0.6), e);
    for (int i = -1; i <= 1; ++i) {
        // Spacing follows w but radius follows h, so the pearls stay apart only in a wide enough
        // box. At Aspect's 110 by 70 the centres are 19.8 apart and each pearl is 18.2 across.
        const double x = i * w * 0.18, y = h * 0.02, r = h * 0.13;
        p.BeginPath();
        p.Circle(x, y, r);
        p.Fill(Gradient::Radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r)
                   .Stop(0, Hex(0xffffff))
                   .Stop(1, Hex(0xd8d0e8)));
        Line(p, Hex(0x9a8fb0), e * 0.8);
    }
}

void Press(Painter& p, double w, double h) {
    const Color metal = Hex(0x8d99ae);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath(); // the frame
    p.Rect(-w * 0.42, -h * 0.45, w * 0.1, h * 0.9);
    p.Rect(w * 0.32, -h * 0.45, w * 0.1, h * 0.9);
    p.Rect(-w * 0.42, -h * 0.5, w * 0.84, h * 0.12);
    Face(p, metal, -h * 0.5, h * 0.45, e);
    p.BeginPath(); // the screw and the plate
    // The screw spans exactly from the beam's lower edge at -0.38h to the plate's top at -0.18h;
    // moving either one means changing its length.
    p.Rect(-w * 0.04, -h * 0.38, w * 0.08, h * 0.2);
    p.RoundRect(-w * 0.26, -h * 0.18, w * 0.52, h * 0.08, h * 0.02);
    Face(p, Darker(metal, 0.8), -h * 0.38, -h * 0.1, e);
    p.BeginPath(); // the shell pressed
    p.MoveTo(-w * 0.22, h * 0.3);
    p.CurveTo(-w * 0.2, -h * 0.08, w * 0.2, -h * 0.08, w * 0.22, h * 0.3);
    p.ClosePath();
    Face(p, Hex(0xffb4a2), -h * 0.05, h * 0.3, e);
    p.BeginPath(); // the base
    p.RoundRect(-w * 0.48, h * 0.3, w * 0.96, h * 0.2, h * 0.04);
    Face(p, Hex(0x5c677d), h * 0.3, h * 0.5, e);
}

void Maze(Painter& p, double w, double h) {
    const Color coral = Hex(0xf28482);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath();
    p.MoveTo(-w * 0.5, h * 0.5);
    p.CurveTo(-w * 0.52, -h * 0.6, w * 0.52, -h * 0.6, w * 0.5, h * 0.5);
    p.ClosePath();
    Face(p, coral, -h * 0.35, h * 0.5, e);
    p.Save();
    // The dome is traced again as the clip, with the same points as the filled shape above. The
    // two must change together, or the grooves will stop short of the edge or spill over it.
    p.BeginPath();
    p.MoveTo(-w * 0.5, h * 0.5);
    p.CurveTo(-w * 0.52, -h * 0.6, w * 0.52, -h * 0.6, w * 0.5, h * 0.5);
    p.ClosePath();
    p.Clip();
    p.BeginPath(); // the winding grooves
    for (int row = 0; row < 4; ++row) {
        const double y = -h * 0.2 + row * h * 0.17;
        p.MoveTo(-w * 0.5, y);
        for (int i = 0; i < 5; ++i) {
            const double x = -w * 0.5 + i * w * 0.2;
            // Each wave begins and ends at y and leaves in the direction it arrived, up and to the
            // right by (0.05w, -0.1h), so the five pieces join without a kink.
            p.CurveTo(x + w * 0.05, y - h * 0.1, x + w * 0.15, y + h * 0.1, x + w * 0.2, y);
        }
    }
    Line(p, Darker(coral, 0.6), std::max(1.0, w * 0.025));
    p.Restore();
}

void Mirror(Painter& p, double w, double h) {
    const Color gold = Hex(0xf6c343);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath(); // the stand
    // The stand's post starts at 0.1h, above the frame's lower edge at 0.2h; the frame is painted
    // afterwards and hides its top.
    p.Rect(-w * 0.06, h * 0.1, w * 0.12, h * 0.3);
    p.RoundRect(-w * 0.4, h * 0.38, w * 0.8, h * 0.12, h * 0.04);
    Face(p, gold, h * 0.1, h * 0.5, e);
    p.BeginPath(); // the frame and the glass
    p.Ellipse(0, -h * 0.15, w * 0.46, h * 0.35);
    Face(p, gold, -h * 0.5, h * 0.2, e);
    p.BeginPath();
    p.Ellipse(0, -h * 0.15, w * 0.36, h * 0.28);
    p.Fill(Fall(-h * 0.43, h * 0.13, Hex(0xe0f2ff), Hex(0x8fb8de)));
    p.BeginPath(); // a glint
    p.MoveTo(-w * 0.2, -h * 0.2);
    p.LineTo(-w * 0.05, -h * 0.35);
    p.MoveTo(-w * 0.15, -h * 0.08);
    p.LineTo(w * 0.08, -h * 0.32);
    Line(p, Hex(0xffffff, 0.8), std::max(1.0, w * 0.03));
}

void Mailbox(Painter& p, double w, double h) {
    const Color red = Hex(0xd62828);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath(); // the post
    p.Rect(-w * 0.1, -h * 0.05, w * 0.2, h * 0.55);
    Face(p, Hex(0x8d6e63), -h * 0.05, h * 0.5, e);
    p.BeginPath(); // the box with its round top
    p.MoveTo(-w * 0.48, 0);
    p.LineTo(-w * 0.48, -h * 0.3);
    p.Arc(0, -h * 0.3, w * 0.48, kPi, 2 * kPi);
    p.LineTo(w * 0.48, 0);
    p.ClosePath();
    Face(p, red, -h * 0.5, 0, e);
    p.BeginPath(); // the slot and a letter in it
    p.RoundRect(-w * 0.3, -h * 0.22, w * 0.6, h * 0.07, h * 0.03);
    p.Fill(Hex(0x3b0d0d));
    p.BeginPath();
    // The letter ends at -0.2h, just below the slot's upper edge at -0.22h. Painted over the slot,
    // it seems to stick out of it.
    p.Rect(-w * 0.2, -h * 0.3, w * 0.36, h * 0.1);
    p.Fill(Hex(0xfffbea));
    p.BeginPath(); // the flag, up
    p.Rect(w * 0.38, -h * 0.48, w * 0.07, h * 0.3);
    p.Rect(w * 0.38, -h * 0.48, w * 0.12, h * 0.08);
    p.Fill(Hex(0xffd23f));
}

void Signpost(Painter& p, double w, double h) {
    const Color wood = Hex(0xb07d56);
    const double e = std::max(0.9, w * 0.012);
    p.BeginPath();
    // The post's top at -0.2h lies behind the board, which is painted next and reaches down to
    // -0.05h.
    p.Rect(-w * 0.07, -h * 0.2, w * 0.14, h * 0.7);
    Face(p, Darker(wood, 0.85), -h * 0.2, h * 0.5, e);
    p.BeginPath(); // the board, an arrow pointing on
    p.MoveTo(-w * 0.48, -h * 0.45);
    p.LineTo(w * 0.34, -h * 0.45);
    p.LineTo(w * 0.5, -h * 0.25);
    p.LineTo(w * 0.34, -h * 0.05);
    p.LineTo(-w * 0.48, -h * 0.05);
    p.ClosePath();
    Face(p, wood, -h * 0.45, -h * 0.05, e);
    // Two neighbours, heads and shoulders.
    for (int i = 0; i < 2; ++i) {
        const double x = -w * 0.2 + i * w * 0.3;
        const Color c = Hex(i ? 0x4cc9f0 : 0xffd166);
        p.BeginPath();
        p.Circle(x, -h * 0.32, h * 0.07);
        // MoveTo starts the shoulders as a second shape in the head's path. They are left open, so
        // the outline has no line along their foot.
        p.MoveTo(x - h * 0.11, -h * 0.08);
        p.CurveTo(x - h * 0.11, -h * 0.24, x + h * 0.11, -h * 0.24, x + h * 0.11, -h * 0.08);
        p.Fill(c);
        Line(p, Darker(c, 0.5), e * 0.8);
    }
}

void Bottle(Painter& p, double w, double h) {
    const Color glass = Hex(0x57cc99, 0.85);
    const double e = std::max(0.9, w * 0.02);
    p.BeginPath();
    p.MoveTo(-w * 0.16, -h * 0.36);
    p.LineTo(-w * 0.16, -h * 0.18);
    p.CurveTo(-w * 0.5, -h * 0.1, -w * 0.48, h * 0.1, -w * 0.48, h * 0.3);
    p.CurveTo(-w * 0.48, h * 0.52, w * 0.48, h * 0.52, w * 0.48, h * 0.3);
    p.CurveTo(w * 0.48, h * 0.1, w * 0.5, -h * 0.1, w * 0.16, -h * 0.18);
    p.LineTo(w * 0.16, -h * 0.36);
    p.ClosePath();
    p.Fill(Gradient::Linear(-w / 2, 0, w / 2, 0)
               .Stop(0, Darker(glass, 0.7))
               .Stop(0.4, Lighter(glass, 0.3))
               .Stop(1, Darker(glass, 0.6)));
    Line(p, Hex(0x1f6f50), e);
    p.BeginPath(); // the message rolled inside
    p.RoundRect(-w * 0.22, -h * 0.02, w * 0.44, h * 0.32, w * 0.06);
    p.Fill(Hex(0xfff1c1));
    Line(p, Hex(0xc9a66b), e * 0.7);
    p.BeginPath(); // the cork
    // The cork reaches down to -0.34h, past the neck's rim at -0.36h, and is painted later to
    // cover it.
    p.RoundRect(-w * 0.2, -h * 0.5, w * 0.4, h * 0.16, w * 0.05);
    Face(p, Hex(0xc68b59), -h * 0.5, -h * 0.34, e);
    p.BeginPath(); // a glint
    p.MoveTo(-w * 0.3, h * 0.05);
    p.LineTo(-w * 0.3, h * 0.3);
    Line(p, Hex(0xffffff, 0.6), e * 1.5);
}

// The waters and sands, by their index in the game's lists: deep to shallow colours.
constexpr uint32_t kWaterTop[] = {0x3fa7c9, 0x2a6fb0, 0x49d1d1, 0x253a6b};
// Entry i belongs with entry i of the list above. Known, Still and Draw each pass 4 as the count
// for waters and for sands, so adding an entry means changing those counts as well as the lists.
constexpr uint32_t kWaterDeep[] = {0x0b3d5c, 0x0a1f4a, 0x0f6b7a, 0x070d24};
constexpr uint32_t kSand[] = {0xe3c98d, 0xf3ead3, 0xa89f91, 0x4a4744};

// Reads keys made of a word, one space and one digit below `count`, and gives the digit, or -1 for
// anything else. With "water" and 4, "water 2" gives 2, while "water", "water 4" and "water 12"
// give -1.
int Index(std::string_view key, std::string_view word, int count) {
    // The length is tested first, which keeps both the space and the digit after it within the
    // key.
    if (key.size() <= word.size() + 1 || key.substr(0, word.size()) != word || key[word.size()] != ' ')
        return -1;
    const char c = key[word.size() + 1];
    // The exact length rules out trailing text. Only one digit is read, so a list can have at most
    // ten entries.
    return c >= '0' && c < '0' + count && key.size() == word.size() + 2 ? c - '0' : -1;
}

// i indexes the colour lists unchecked, so it must be a result of Index that is not negative.
void Water(Painter& p, int i, double w, double h) {
    const Color top = Hex(kWaterTop[i]), deep = Hex(kWaterDeep[i]);
    p.BeginPath();
    p.Rect(-w / 2, -h / 2, w, h);
    p.Fill(Gradient::Linear(0, -h / 2, 0, h / 2).Stop(0, top).Stop(0.45, Darker(top, 0.7)).Stop(1, deep));
    // Light falling in from the surface, fading with depth.
    p.BeginPath();
    // Each ray gives the left edge at the surface, the width, and the left edge at the foot, in
    // parts of w. The foot is 2.4 times as wide: with w = 1000 the first ray goes from -400..-350
    // at the top to -480..-360 below.
    const double rays[][3] = {{0.1, 0.05, 0.02}, {0.33, 0.07, 0.22}, {0.58, 0.04, 0.5}, {0.8, 0.06, 0.7}};
    for (const auto& r : rays) {
        const double x = -w / 2 + w * r[0], width = w * r[1], foot = -w / 2 + w * r[2];
        p.MoveTo(x, -h / 2);
        p.LineTo(x + width, -h / 2);
        p.LineTo(foot + width * 2.4, h * 0.3);
        p.LineTo(foot, h * 0.3);
        p.ClosePath();
    }
    // The white fades to nothing at 0.3h, exactly where the rays end, so their lower edges do not
    // show.
    p.Fill(Gradient::Linear(0, -h / 2, 0, h * 0.3).Stop(0, Hex(0xffffff, 0.14)).Stop(1, Hex(0xffffff, 0)));
    // The surface's shimmer.
    p.BeginPath();
    for (int row = 0; row < 2; ++row) {
        const double y = -h / 2 + h * (0.03 + 0.04 * row);
        p.MoveTo(-w / 2, y);
        // Waves are a fixed 48 units long whatever the box, and the last one may run past the
        // right edge: with w = 100 the pieces start at -50, -2 and 46, and the line ends at 94.
        for (double x = -w / 2; x < w / 2; x += 48) p.CurveTo(x + 12, y - 4, x + 36, y + 4, x + 48, y);
    }
    Line(p, Hex(0xffffff, 0.16), 2);
}

// i must be a valid index into kSand, as Index returns it.
void Sand(Painter& p, int i, double w, double h) {
    const Color sand = Hex(kSand[i]);
    // A floor that rises and falls a little, lit from above, with grains and pebbles.
    p.BeginPath();
    p.MoveTo(-w / 2, -h * 0.3);
    for (int k = 0; k < 6; ++k) {
        const double x = -w / 2 + k * w / 6;
        // Each sixth of the width is one hump, with its joints alternating between 0.3h and 0.38h
        // above the middle. Controls at -0.5h lift the first hump from -0.3h to about -0.45h, so
        // the surface stays within the box.
        p.CurveTo(x + w / 18, -h * 0.5, x + w / 9, -h * 0.5, x + w / 6, -h * (0.3 + 0.08 * (k & 1)));
    }
    p.LineTo(w / 2, h / 2);
    p.LineTo(-w / 2, h / 2);
    p.ClosePath();
    p.Fill(Fall(-h / 2, h / 2, Lighter(sand, 0.15), Darker(sand, 0.72)));
    p.BeginPath();
    // The fixed seed puts the grains in the same places on each drawing, so repainting does not
    // make them jump; adding i gives each sand its own pattern. The unsigned arithmetic wraps
    // round by definition.
    uint32_t seed = 12345u + uint32_t(i);
    for (int k = 0; k < 90; ++k) {
        seed = seed * 1103515245u + 12345u;
        // The lowest 8 bits are dropped because they repeat quickly in a generator of this kind.
        // The rest becomes a fraction from 0 to 0.999, so x starts at the left edge and stops
        // short of the right.
        const double x = -w / 2 + (seed >> 8) % 1000 / 1000.0 * w;
        seed = seed * 1103515245u + 12345u;
        // Grains lie between -0.2h and just under 0.48h, below the lowest dips of the surface at
        // -0.3h, so none floats above the sand.
        const double y = -h * 0.2 + (seed >> 8) % 1000 / 1000.0 * h * 0.68;
        p.Ellipse(x, y, 2.2, 1.2);
    }
    p.Fill(Alpha(Darker(sand, 0.6), 0.45));
    p.BeginPath();
    // The pebbles restart from a seed of their own, so changing the number of grains does not move
    // them.
    seed = 999u + uint32_t(i);
    for (int k = 0; k < 7; ++k) {
        seed = seed * 1103515245u + 12345u;
        const double x = -w / 2 + (seed >> 8) % 1000 / 1000.0 * w;
        p.Ellipse(x, h * (0.1 + 0.05 * (k % 4)), 9, 5);
    }
    p.Fill(Fall(-h * 0.1, h * 0.4, Lighter(sand, 0.35), Darker(sand, 0.55)));
}

// The back layer: rocks and plants in the haze of the deep, moved slower than the front.
void Back(Painter& p, double w, double h) {
    const Color rock = Hex(0x1d4e63, 0.85), weed = Hex(0x2a7f62, 0.7);
    p.BeginPath();
    p.MoveTo(-w / 2, h / 2);
    const double hills[][2] = {{-0.42, 0.1}, {-0.3, -0.15}, {-0.12, 0.15}, {0.05, -0.05},
                               {0.22, 0.2},  {0.36, -0.2},  {0.5, 0.05}};
    // The ridge is a line through these points, each an x in parts of w and a y in parts of h,
    // between the two lower corners.
    for (const auto& hill : hills) p.LineTo(w * hill[0], h * hill[1]);
    p.LineTo(w / 2, h / 2);
    p.ClosePath();
    p.Fill(Fall(-h * 0.2, h / 2, Lighter(rock, 0.12), rock));
    p.BeginPath();
    for (int k = 0; k < 9; ++k) {
        // (k * 7) % 5 runs 0, 2, 4, 1, 3 and repeats, which mixes the heights without random
        // numbers: the tips range from -0.1h for 0 to -0.38h for 4.
        const double x = -w * 0.45 + k * w * 0.11, top = -h * (0.1 + 0.35 * ((k * 7) % 5) / 5.0);
        p.MoveTo(x, h / 2);
        p.CurveTo(x - 14, h * 0.2, x + 14, top + h * 0.2, x + 4, top);
    }
    Line(p, weed, 6);
}

} // namespace

// Says whether a key is one that can be drawn. The names here have to agree with kDrawers in Draw,
// because Draw passes over a key it cannot find without reporting it.
bool Known(std::string_view key) {
    static constexpr std::string_view kObjects[] = {"crab",    "castle",   "kelp",   "wheel", "arch",
                                                    "chest",   "pearls",   "press",  "maze",  "mirror",
                                                    "mailbox", "signpost", "bottle", "back"};
    for (std::string_view k : kObjects)
        if (key == k) return true;
    if (Index(key, "water", 4) >= 0 || Index(key, "sand", 4) >= 0 || IsPiece(key)) return true;
    const size_t space = key.find(' ');
    // With no space, substr(0, npos) is the whole key and the part is empty, which stands for the
    // complete fish.
    const std::string_view fish = key.substr(0, space), part = space == key.npos ? "" : key.substr(space + 1);
    // This is where a wrong part is refused: "tang eye" is not known, though Draw would paint it
    // as a whole fish.
    return FishNamed(fish) && (part.empty() || part == "body" || part == "tail");
}

// Width divided by height, looked up by the first word only, so "tang", "tang body" and "tang
// tail" share 112 / 70 = 1.6. Tail and body drawn apart in equal boxes therefore still fit
// together.
double Aspect(std::string_view key) {
    static constexpr std::pair<std::string_view, double> kAspects[] = {{"clownfish", 66.0 / 42},
                                                                       {"goldfish", 62.0 / 42},
                                                                       {"angelfish", 58.0 / 70},
                                                                       {"parrotfish", 124.0 / 72},
                                                                       {"tang", 112.0 / 70},
                                                                       {"crab", 76.0 / 50},
                                                                       {"castle", 1},
                                                                       {"kelp", 1},
                                                                       {"wheel", 1},
                                                                       {"arch", 1.3},
                                                                       {"chest", 1.25},
                                                                       {"pearls", 110.0 / 70},
                                                                       {"press", 1},
                                                                       {"maze", 110.0 / 90},
                                                                       {"mirror", 80.0 / 120},
                                                                       {"mailbox", 60.0 / 88},
                                                                       {"signpost", 1},
                                                                       {"bottle", 46.0 / 72}};
    const std::string_view head = key.substr(0, key.find(' '));
    for (const auto& [name, aspect] : kAspects)
        if (head == name) return aspect;
    // A piece without a row of its own is square. 0 means there is no ratio, so a caller must
    // check for it before dividing by the result.
    return IsPiece(key) ? 1 : 0;
}

bool Still(std::string_view key) {
    // The digit must be valid here too: "water 9" gives false, as does a bare "sand".
    return key == "back" || Index(key, "water", 4) >= 0 || Index(key, "sand", 4) >= 0;
}

// The origin must be at the middle of the box when this is called. base goes to DrawPiece only;
// the fish, backdrops and objects keep their own colours.
void Draw(Painter& p, std::string_view key, double w, double h, Rgba base) {
    // Written as !(w > 0) so that NaN is turned away along with zero and negative sizes. A key
    // that DrawPiece accepts ends here, so a piece takes precedence over a fish or object of the
    // same name.
    if (!(w > 0) || !(h > 0) || DrawPiece(p, key, w, h, base)) return;
    const size_t space = key.find(' ');
    const std::string_view head = key.substr(0, space), part = space == key.npos ? "" : key.substr(space + 1);
    if (const Fish* f = FishNamed(head)) {
        // "tail" paints the tail alone, "body" the fins and trunk, and no part paints everything,
        // tail first. Drawing "tail" and then "body" in the same box gives the whole fish.
        if (part != "body") Tail(p, *f, w, h);
        if (part == "tail") return;
        Fins(p, *f, w, h);
        Body(p, *f, w, h);
        return;
    }
    if (int i = Index(key, "water", 4); i >= 0) return Water(p, i, w, h);
    if (int i = Index(key, "sand", 4); i >= 0) return Sand(p, i, w, h);
    using Drawer = void (*)(Painter&, double, double);
    // These names are compared with the whole key, so an object takes no part: "crab body" matches
    // nothing here and is left undrawn.
    static constexpr std::pair<std::string_view, Drawer> kDrawers[] = {
        {"crab", Crab},     {"castle", Castle}, {"kelp", Kelp},       {"wheel", Wheel},
        {"arch", Arch},     {"chest", Chest},   {"pearls", Pearls},   {"press", Press},
        {"maze", Maze},     {"mirror", Mirror}, {"mailbox", Mailbox}, {"signpost", Signpost},
        {"bottle", Bottle}, {"back", Back}};
    for (const auto& [name, draw] : kDrawers)
        if (key == name) return draw(p, w, h);
}

} // namespace reef::render::art
