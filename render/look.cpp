#include "render/look.h"

#include "render/art.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
Color C(Rgb c, double a = 1) {
    return {c.r, c.g, c.b, a};
}
// A vertical gradient from `top` to `bottom` over the box.
Gradient Vertical(const Box& b, Rgb top, Rgb bottom) {
    return Gradient::Linear(0, b.y, 0, b.y + b.h).Stop(0, C(top)).Stop(1, C(bottom));
}
double Line(double px_per_pt, double points) {
    return std::max(1.0, points * px_per_pt);
}
// What a fill or a stroke that ends its path does: the next shape begins a path of its own.
void FillOnce(Painter& p, Color c) {
    p.Fill(c);
    p.BeginPath();
}
void FillOnce(Painter& p, const Gradient& g) {
    p.Fill(g);
    p.BeginPath();
}
void StrokeOnce(Painter& p, Color c, const StrokeStyle& style) {
    p.Stroke(c, style);
    p.BeginPath();
}
// A rounded face filled with `face`, edged with a line of `edge`.
void EdgedFace(Painter& p, const Box& b, double r, const Gradient& face, Rgb edge, double width) {
    p.RoundRect(b.x, b.y, b.w, b.h, r);
    p.Fill(face);
    StrokeOnce(p, C(edge), StrokeStyle{width});
}

// The faces of the roles that cover their box, each a gradient from top to bottom: what they are drawn
// with, and what a text laid on them is judged against (FaceAt).
Gradient BackgroundFace(const Box& b, Rgb c) {
    return Vertical(b, Tint(c, 0.12), Shade(c, 0.78));
}
Gradient SeaFace(const Box& b, Rgb c) {
    return Gradient::Linear(0, b.y, 0, b.y + b.h)
        .Stop(0, C(Tint(c, 0.45)))
        .Stop(0.35, C(Tint(c, 0.12)))
        .Stop(1, C(Shade(c, 0.45)));
}
Gradient PanelFace(const Box& b, Rgb c) {
    return Vertical(b, Tint(c, 0.08), Shade(c, 0.9));
}
// A button's face lies above its drop, or sinks onto it when pressed; unpressed, a gloss lies over the top
// of it.
double ButtonDrop(const Box& b, double px_per_pt) {
    return std::min(std::max(1.0, 4 * px_per_pt), b.h * 0.12);
}
Box ButtonFaceBox(const Box& b, bool pressed, double px_per_pt) {
    double drop = ButtonDrop(b, px_per_pt);
    return {b.x, b.y + (pressed ? drop : 0), b.w, b.h - drop};
}
Gradient ButtonFace(const Box& face, Rgb c, bool pressed) {
    return Vertical(face, pressed ? Shade(c, 0.68) : Tint(c, 0.3), pressed ? Shade(c, 0.84) : Shade(c, 0.85));
}
constexpr double kGlossShare = 0.42; // of the face, from its top
constexpr Color kGloss{1, 1, 1, 0.2};
// A bubble: a body over the left half of its box, above a tail.
double BubbleTail(const Box& b, double px_per_pt) {
    return std::min(14 * px_per_pt, b.h / 4);
}
Box BubbleBody(const Box& b, double px_per_pt) {
    return {b.x, b.y, b.w / 2, b.h - BubbleTail(b, px_per_pt)};
}
// A gauge: a dark track, and a bar within it filled from the left.
constexpr Color kTrack{0.06, 0.1, 0.16, 0.82};
Box GaugeBar(const Box& b, double fill, double px_per_pt) {
    double in = std::min(Line(px_per_pt, 2.5), b.h / 5);
    return {b.x + in, b.y + in, (b.w - 2 * in) * std::clamp(fill, 0.0, 1.0), b.h - 2 * in};
}
Gradient GaugeFace(const Box& bar, Rgb c) {
    return Gradient::Linear(0, bar.y, 0, bar.y + bar.h)
        .Stop(0, C(Tint(c, 0.45)))
        .Stop(0.5, C(c))
        .Stop(1, C(Shade(c, 0.72)));
}

// The popups' palette, stated once: a dialog's rim and face, the cards its texts lie on, the plates its
// titles are written on (the shop's title chip's colour, drawn with a button's gloss).
struct PopupPalette {
    Rgb rim, face, card, plate;
};
constexpr PopupPalette kPopup{
    {0.086, 0.227, 0.361}, {0.204, 0.404, 0.588}, {0.988, 0.961, 0.882}, {0.957, 0.635, 0.380}};
Rgba Bytes(Rgb c) {
    auto level = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {level(c.r), level(c.g), level(c.b), 255};
}
// Where a dialog's parts lie in its box, in pixels.
struct DialogBoxes {
    Box body, face, plate, card;
    double radius = 0, tail_x = 0; // tail_x: the tail's tip, in pixels
    bool tail = false;
};
DialogBoxes DialogParts(const Box& b, const DialogLayout& l, double px_per_pt) {
    DialogBoxes d;
    const double tail = std::min(double(l.tail_h) * px_per_pt, b.h / 2);
    d.body = {b.x, b.y, b.w, b.h - tail};
    d.tail = tail > 0, d.tail_x = b.x + b.w / 2 + l.tail_x * px_per_pt;
    d.radius = std::min(18 * px_per_pt, std::min(d.body.w, d.body.h) / 5);
    const double rim = std::min(Line(px_per_pt, 7), std::min(d.body.w, d.body.h) / 8);
    d.face = {d.body.x + rim, d.body.y + rim, d.body.w - 2 * rim, d.body.h - 2 * rim};
    auto area = [&](const DialogLayout::Area& a) {
        const double cx = b.x + b.w / 2 + a.x * px_per_pt, cy = b.y + b.h / 2 - a.y * px_per_pt;
        return a.shown
                   ? Box{cx - a.w * px_per_pt / 2, cy - a.h * px_per_pt / 2, a.w * px_per_pt, a.h * px_per_pt}
                   : Box{};
    };
    d.plate = area(l.plate), d.card = area(l.card);
    return d;
}
bool Inside(const Box& b, double x, double y) {
    return b.w > 0 && x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;
}
Gradient RimFace(const Box& b) {
    return Vertical(b, Tint(kPopup.rim, 0.18), Shade(kPopup.rim, 0.8));
}
Gradient DialogFace(const Box& b) {
    return Vertical(b, Tint(kPopup.face, 0.14), Shade(kPopup.face, 0.82));
}
Gradient CardFace(const Box& b) {
    return Vertical(b, Shade(kPopup.card, 0.95), kPopup.card);
}
// A tail's half width at its root.
double TailHalf(const DialogBoxes& d, double px_per_pt) {
    return std::min(16 * px_per_pt, d.body.w / 8);
}

// The colour of a vertical gradient at height y.
Rgb At(const Gradient& g, double y) {
    if (g.count == 0) return {0, 0, 0};
    double t = g.y1 != g.y0 ? std::clamp((y - g.y0) / (g.y1 - g.y0), 0.0, 1.0) : 0;
    auto rgb = [](const Color& c) { return Rgb{c.r, c.g, c.b}; };
    if (t <= g.stops[0].at) return rgb(g.stops[0].color);
    for (int i = 1; i < g.count; ++i) {
        const ColorStop &a = g.stops[size_t(i - 1)], &z = g.stops[size_t(i)];
        if (t > z.at) continue;
        double f = z.at > a.at ? (t - a.at) / (z.at - a.at) : 1;
        return {a.color.r + (z.color.r - a.color.r) * f, a.color.g + (z.color.g - a.color.g) * f,
                a.color.b + (z.color.b - a.color.b) * f};
    }
    return rgb(g.stops[size_t(g.count - 1)].color);
}
Rgb Over(Color top, Rgb under) {
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
            top.b * top.a + under.b * (1 - top.a)};
}

} // namespace

void Background(Painter& p, const Box& b, Rgba color, double px_per_pt, bool covers_surface) {
    Rgb c = Of(color);
    double r = covers_surface ? 0 : std::min(12 * px_per_pt, std::min(b.w, b.h) / 10);
    p.RoundRect(b.x, b.y, b.w, b.h, r);
    FillOnce(p, BackgroundFace(b, c));
}

void Sea(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    p.Rect(b.x, b.y, b.w, b.h);
    FillOnce(p, SeaFace(b, c));
    p.Save();
    p.Rect(b.x, b.y, b.w, b.h);
    p.Clip();
    p.BeginPath();
    // Light falling in from the surface: wedges that fade out towards the bottom.
    static constexpr double kRays[][3] = {
        {0.12, 0.05, 0.16}, {0.38, 0.08, 0.3}, {0.62, 0.04, 0.52}, {0.84, 0.07, 0.7}};
    for (const auto& ray : kRays) {
        double top = b.x + b.w * ray[0], width = b.w * ray[1], foot = b.x + b.w * ray[2];
        p.MoveTo(top, b.y);
        p.LineTo(top + width, b.y);
        p.LineTo(foot + width * 2.2, b.y + b.h * 0.8);
        p.LineTo(foot, b.y + b.h * 0.8);
        p.ClosePath();
    }
    FillOnce(p, Gradient::Linear(0, b.y, 0, b.y + b.h * 0.8)
                    .Stop(0, Color{1, 1, 1, 0.16})
                    .Stop(1, Color{1, 1, 1, 0}));
    // Ripples at the surface.
    for (int row = 0; row < 3; ++row) {
        double y = b.y + b.h * (0.05 + 0.06 * row);
        p.MoveTo(b.x, y);
        for (double x = 0; x <= b.w; x += 40 * px_per_pt)
            p.CurveTo(b.x + x + 10 * px_per_pt, y - 5 * px_per_pt, b.x + x + 30 * px_per_pt,
                      y + 5 * px_per_pt, b.x + x + 40 * px_per_pt, y);
        StrokeOnce(p, Color{1, 1, 1, 0.14 - 0.035 * row}, StrokeStyle{Line(px_per_pt, 2)});
    }
    // Bubbles rising.
    static constexpr double kBubbles[][3] = {{0.07, 0.82, 9},  {0.09, 0.7, 5},  {0.27, 0.9, 7},
                                             {0.52, 0.76, 11}, {0.55, 0.63, 6}, {0.73, 0.86, 8},
                                             {0.93, 0.72, 10}, {0.95, 0.58, 5}};
    for (const auto& bubble : kBubbles)
        p.Circle(b.x + b.w * bubble[0], b.y + b.h * bubble[1], bubble[2] * px_per_pt);
    StrokeOnce(p, Color{1, 1, 1, 0.45}, StrokeStyle{Line(px_per_pt, 1.5)});
    p.Restore();
}

void Panel(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double r = std::min(14 * px_per_pt, std::min(b.w, b.h) / 6);
    // The soft shadow: two widening rings of thin shade, a little below the box.
    for (int i = 2; i >= 1; --i) {
        double g = 2.5 * i * px_per_pt;
        p.RoundRect(b.x - g, b.y - g + 2 * px_per_pt, b.w + 2 * g, b.h + 2 * g, r + g);
        FillOnce(p, Color{0, 0, 0, 0.11});
    }
    EdgedFace(p, b, r, PanelFace(b, c), Shade(c, 0.55), Line(px_per_pt, 1.5));
    double in = Line(px_per_pt, 2.5);
    p.RoundRect(b.x + in, b.y + in, b.w - 2 * in, b.h - 2 * in, std::max(0.0, r - in));
    StrokeOnce(p, C(Tint(c, 0.45), 0.55), StrokeStyle{Line(px_per_pt, 1.5)});
}

void Button(Painter& p, const Box& b, Rgba color, bool pressed, double px_per_pt) {
    Rgb c = Of(color);
    double drop = ButtonDrop(b, px_per_pt);
    double r = std::min(14 * px_per_pt, (b.h - drop) * 0.32);
    Box face = ButtonFaceBox(b, pressed, px_per_pt);
    if (!pressed) {
        p.RoundRect(b.x, b.y + drop, b.w, b.h - drop, r);
        FillOnce(p, C(Shade(c, 0.35), 0.9));
    }
    EdgedFace(p, face, r, ButtonFace(face, c, pressed), Shade(c, 0.45), Line(px_per_pt, 1.5));
    if (!pressed) {
        // The gloss: a pale band over the top of the face.
        double in = Line(px_per_pt, 2.5);
        p.RoundRect(face.x + in, face.y + in, face.w - 2 * in, face.h * kGlossShare, std::max(0.0, r - in));
        FillOnce(p, kGloss);
    }
}

void IconTile(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    EdgedFace(p, b, std::min(b.w, b.h) / 4, Vertical(b, Tint(c, 0.25), Shade(c, 0.8)), Shade(c, 0.5),
              Line(px_per_pt, 1));
}

void Gauge(Painter& p, const Box& b, Rgba color, double fill, double px_per_pt) {
    Rgb c = Of(color);
    double r = b.h / 2;
    p.RoundRect(b.x, b.y, b.w, b.h, r);
    p.Fill(kTrack);
    StrokeOnce(p, Color{1, 1, 1, 0.35}, StrokeStyle{Line(px_per_pt, 1.5)});
    Box bar = GaugeBar(b, fill, px_per_pt);
    if (bar.w <= 0.5 || bar.h <= 0.5) return;
    // The fill keeps its round end even when short: the track's shape clips it.
    p.Save();
    p.RoundRect(bar.x, bar.y, b.w - 2 * (bar.x - b.x), bar.h, bar.h / 2);
    p.Clip();
    p.BeginPath();
    p.RoundRect(bar.x, bar.y, std::max(bar.w, bar.h), bar.h, bar.h / 2);
    FillOnce(p, GaugeFace(bar, c));
    p.Restore();
}

void Badge(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double d = std::min(b.w, b.h);
    Box disc{b.x + (b.w - d) / 2, b.y + (b.h - d) / 2, d, d};
    double rim = std::min(Line(px_per_pt, 2.5), d / 10);
    p.Circle(disc.x + d / 2, disc.y + d / 2, d / 2 - rim / 2);
    p.Fill(Vertical(disc, Tint(c, 0.3), Shade(c, 0.75)));
    StrokeOnce(p, Color{1, 1, 1, 0.85}, StrokeStyle{rim});
}

namespace {

// A disabled control's face: the colour's lightness alone, towards a mid grey, so that every disabled face
// reads alike whatever its enabled colour.
Rgb DisabledGrey(Rgba color) {
    const Rgb c = Of(color);
    const double l = 0.45 + 0.25 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
    return {l, l, l * 1.03};
}
bool Round(const Box& b) {
    return std::fabs(b.w - b.h) < 0.1 * std::max(b.w, b.h);
}
// The disabled face's outline added to the path: the disc or the rounded face.
void DisabledShape(Painter& p, const Box& b, double inset, double px_per_pt) {
    if (Round(b)) {
        const double d = std::min(b.w, b.h);
        p.Circle(b.x + b.w / 2, b.y + b.h / 2, d / 2 - inset);
    } else {
        p.RoundRect(b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset,
                    std::max(0.0, std::min(14 * px_per_pt, b.h * 0.32) - inset));
    }
}
double DisabledRim(const Box& b, double px_per_pt) {
    return std::min(Line(px_per_pt, 2), std::min(b.w, b.h) / 12);
}

} // namespace

void Disabled(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    const Rgb g = DisabledGrey(color);
    const double rim = DisabledRim(b, px_per_pt);
    DisabledShape(p, b, rim / 2, px_per_pt);
    p.Fill(Vertical(b, Tint(g, 0.12), Shade(g, 0.88)));
    StrokeOnce(p, C(Tint(g, 0.5), 0.8), StrokeStyle{rim});
}

void Ring(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    Rgb c = Of(color);
    double d = std::min(b.w, b.h);
    double rim = std::min(Line(px_per_pt, 4), d / 8);
    double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // A faint wash inside, so the ring reads as one piece, yet what it marks shows through.
    p.Circle(cx, cy, d / 2 - rim);
    FillOnce(p, C(Tint(c, 0.6), 0.12));
    p.Circle(cx, cy, d / 2 - rim / 2);
    p.Stroke(C(Tint(c, 0.35), 0.9), StrokeStyle{rim});
    StrokeOnce(p, Color{1, 1, 1, 0.85}, StrokeStyle{std::max(1.0, rim / 3)});
}

void Bubble(Painter& p, const Box& b, Rgba color, double px_per_pt) {
    double tail = BubbleTail(b, px_per_pt);
    Box body = BubbleBody(b, px_per_pt);
    // The tail first, so that the body's edge runs across its root.
    double root = body.x + body.w * 0.25;
    p.MoveTo(root - tail, body.y + body.h - 2 * px_per_pt);
    p.LineTo(root - tail * 0.6, b.y + b.h);
    p.LineTo(root + tail, body.y + body.h - 2 * px_per_pt);
    p.ClosePath();
    Rgb c = Of(color);
    p.Fill(C(Shade(c, 0.9)));
    StrokeOnce(p, C(Shade(c, 0.55)), StrokeStyle{Line(px_per_pt, 1.5)});
    Panel(p, body, color, px_per_pt);
}

void Card(Painter& p, const Box& b, double px_per_pt) {
    const double r = std::min(12 * px_per_pt, std::min(b.w, b.h) / 4);
    EdgedFace(p, b, r, CardFace(b), Shade(kPopup.card, 0.66), Line(px_per_pt, 1.5));
    // Set into the face: a soft shade along its top edge, inside it.
    p.Save();
    p.RoundRect(b.x, b.y, b.w, b.h, r);
    p.Clip();
    p.BeginPath();
    p.RoundRect(b.x, b.y + Line(px_per_pt, 2), b.w, b.h, r);
    StrokeOnce(p, Color{0, 0, 0, 0.12}, StrokeStyle{Line(px_per_pt, 3)});
    p.Restore();
}

void Plate(Painter& p, const Box& b, double px_per_pt) {
    Button(p, b, Bytes(kPopup.plate), false, px_per_pt);
}

void Dialog(Painter& p, const Box& b, const DialogLayout& layout, double px_per_pt) {
    const DialogBoxes d = DialogParts(b, layout, px_per_pt);
    const Box& body = d.body;
    // The soft shadow, as a panel's, and the tail beneath the body, so that the rim runs across its root.
    for (int i = 2; i >= 1; --i) {
        double g = 3 * i * px_per_pt;
        p.RoundRect(body.x - g, body.y - g + 3 * px_per_pt, body.w + 2 * g, body.h + 2 * g, d.radius + g);
        FillOnce(p, Color{0, 0, 0, 0.12});
    }
    if (d.tail) {
        const double half = TailHalf(d, px_per_pt), root = body.y + body.h - d.radius / 2;
        const double x = std::clamp(d.tail_x, body.x + d.radius + half, body.x + body.w - d.radius - half);
        p.MoveTo(x - half, root);
        p.LineTo(d.tail_x, b.y + b.h);
        p.LineTo(x + half, root);
        p.ClosePath();
        p.Fill(C(Shade(kPopup.rim, 0.8)));
        StrokeOnce(p, C(Shade(kPopup.rim, 0.6)), StrokeStyle{Line(px_per_pt, 1.5)});
    }
    EdgedFace(p, body, d.radius, RimFace(body), Shade(kPopup.rim, 0.6), Line(px_per_pt, 1.5));
    // A light line just inside the rim's edge, so that the frame stands off a dark screen beneath it.
    const double edge = Line(px_per_pt, 1.5);
    p.RoundRect(body.x + edge, body.y + edge, body.w - 2 * edge, body.h - 2 * edge, d.radius - edge);
    StrokeOnce(p, C(Tint(kPopup.face, 0.45), 0.7), StrokeStyle{Line(px_per_pt, 1)});
    const double r = std::max(0.0, d.radius - (d.face.x - body.x));
    p.RoundRect(d.face.x, d.face.y, d.face.w, d.face.h, r);
    p.Fill(DialogFace(d.face));
    StrokeOnce(p, C(Tint(kPopup.face, 0.5), 0.6), StrokeStyle{Line(px_per_pt, 1.5)});
    if (d.card.w > 0) Card(p, d.card, px_per_pt);
    if (d.plate.w > 0) Plate(p, d.plate, px_per_pt);
}

void Title(Painter& p, const Box& b, Rgba color, bool full_screen, const TextRun* name) {
    Rgb c = Of(color);
    if (full_screen) {
        p.Rect(b.x, b.y, b.w, b.h);
        FillOnce(p, Gradient::Radial(b.x + b.w / 2, b.y + b.h / 2, 0, b.x + b.w / 2, b.y + b.h / 2,
                                     std::max(b.w, b.h) * 0.7)
                        .Stop(0, C(Tint(c, 0.25)))
                        .Stop(1, C(Shade(c, 0.6))));
    }
    if (!name || !name->layout) return;
    double x = b.x + b.w / 2 - (name->ink_x + name->ink_w / 2.0);
    double y = b.y + b.h / 2 - (name->ink_y + name->ink_h / 2.0);
    double size = name->ink_h;
    Rgb face = full_screen ? Rgb{1, 1, 1} : c;
    Rgb edge = full_screen ? Shade(c, 0.35) : Shade(c, 0.3);
    // The shadow, the outline, then the letters with light falling on their tops.
    p.RunPath(*name, x + size * 0.05, y + size * 0.07);
    FillOnce(p, Color{0, 0, 0, 0.35});
    p.RunPath(*name, x, y);
    p.Stroke(C(edge), StrokeStyle{std::max(2.0, size * 0.12), LineJoin::Round});
    Box letters{x, y + name->ink_y, 0, size};
    FillOnce(p, Vertical(letters, Tint(face, 0.5), Shade(face, 0.88)));
}

// Whether a text holds a pictograph: the arrows, symbols and dingbats (U+2190 to U+2BFF) or anything from
// U+1F000 on. Letters of every script lie elsewhere. Read from its UTF-8 lead bytes: U+2190 to U+2BFF are
// E2 86 90 to E2 AF BF, and U+1F000 on is F0 9F 80 80 and beyond.
bool HasEmoji(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = [&](size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
        };
        unsigned char lead = byte(0);
        if (lead == 0xE2 && ((byte(1) == 0x86 && byte(2) >= 0x90) || (byte(1) > 0x86 && byte(1) <= 0xAF)))
            return true;
        if (lead > 0xF0 || (lead == 0xF0 && byte(1) >= 0x9F)) return true;
    }
    return false;
}

void Glyph(Painter& p, const Box& b, const TextRun* glyph) {
    if (!glyph || !glyph->layout) return;
    double x = b.x + b.w / 2 - (glyph->ink_x + glyph->ink_w / 2.0);
    double y = b.y + b.h / 2 - (glyph->ink_y + glyph->ink_h / 2.0);
    // A word, in any script, gets a dark edge, so that it reads on a face of any colour. An emoji gets none:
    // its outlines are many, and stroking them costs several times what the rest of a screen does.
    if (!HasEmoji(glyph->text)) {
        p.RunPath(*glyph, x, y);
        StrokeOnce(p, Color{0, 0, 0, 0.5}, StrokeStyle{std::max(1.5, glyph->ink_h * 0.1), LineJoin::Round});
    }
    p.ShowRun(*glyph, x, y, Color{1, 1, 1, 1});
}

namespace {

// One role's look, with its glyph.
void DrawRoleOnce(Painter& p, Box b, const FrameInfo& info, double fill, bool pressed, const RoleSpace& space,
                  const GlyphLayouts& glyphs) {
    const double px_per_pt = space.px_per_pt;
    const bool full_screen = space.full_screen;
    Rgba color{uint8_t(info.color >> 16), uint8_t(info.color >> 8), uint8_t(info.color), 255};
    double share_w = kGlyphShare, share_h = kGlyphShare; // of the piece that its glyph fills
    bool square = true; // an emoji in a square of the piece's shorter side; otherwise a line of text
    switch (info.role) {
    case Role::None:
    case Role::Background: Background(p, b, color, px_per_pt, space.covers_surface); break;
    case Role::Sea: Sea(p, b, color, px_per_pt); break;
    case Role::Panel:
        Panel(p, b, color, px_per_pt);
        square = false;
        share_h = b.h < 80 * px_per_pt ? 0.7 : 0.32;
        // A word keeps clear of the rim inside the edge, however narrow the panel ("Menu" on its tab).
        share_w = std::clamp(1 - 2 * 6 * px_per_pt / b.w, 0.5, kGlyphShare);
        break;
    case Role::Button: {
        Button(p, b, color, pressed, px_per_pt);
        double drop = std::min(std::max(1.0, 4 * px_per_pt), b.h * 0.12);
        b.h -= drop; // the glyph sits on the face
        if (pressed) b.y += drop;
        square = false;
        share_w = 0.8, share_h = 0.62;
        break;
    }
    case Role::Icon:
        if (info.glyph.empty()) IconTile(p, b, color, px_per_pt);
        break;
    case Role::Gauge: Gauge(p, b, color, fill, px_per_pt); break;
    case Role::Badge:
        Badge(p, b, color, px_per_pt);
        share_w = share_h = 0.6;
        break;
    case Role::Ring: Ring(p, b, color, px_per_pt); break;
    case Role::Disabled: {
        // The glyph faded into the grey face, then a wash of the face over it: its colours fade out.
        Disabled(p, b, color, px_per_pt);
        if (info.glyph.empty()) return;
        const double w = b.w * (Round(b) ? 0.6 : 0.8), h = b.h * (Round(b) ? 0.6 : 0.62);
        const double side = Round(b) ? std::min(w, h) : 0;
        p.BeginGroup();
        Glyph(p, b, glyphs(info.glyph, false, side > 0 ? side : w, side > 0 ? side : h));
        p.EndGroup(0.5);
        DisabledShape(p, b, DisabledRim(b, px_per_pt), px_per_pt);
        FillOnce(p, C(DisabledGrey(color), 0.3));
        return;
    }
    case Role::Bubble: Bubble(p, b, color, px_per_pt); break;
    case Role::Art: {
        // Our own vector picture: at its own shape, as large as fits the piece (a piece of the picture's
        // shape is filled, one of another shape, a shop's tile, holds it with a margin).
        const double aspect = art::Aspect(info.glyph), fit = aspect > 0 ? aspect : b.w / b.h;
        const bool same = std::fabs(fit - b.w / b.h) < 0.03 * fit;
        // A picture of a thing keeps a little inside its piece, so that its strokes stay within it; the
        // piece's edge clips whatever would not.
        const double share = art::Still(info.glyph) ? 1 : same ? 0.94 : kGlyphShare;
        double w = b.w * share, h = w / fit;
        if (h > b.h * share) h = b.h * share, w = h * fit;
        p.Save();
        p.BeginPath();
        p.Rect(b.x, b.y, b.w, b.h);
        p.Clip();
        p.BeginPath();
        p.Translate(b.x + b.w / 2, b.y + b.h / 2);
        art::Draw(p, info.glyph, w, h, color);
        p.Restore();
        return;
    }
    case Role::Dialog: {
        const DialogLayout layout = ReadDialogLayout(info.glyph).value_or(DialogLayout{});
        Dialog(p, b, layout, px_per_pt);
        if (layout.picture.empty()) return;
        // The picture in the middle of the body, as large as a panel's.
        const double body_h = b.h - std::min(double(layout.tail_h) * px_per_pt, b.h / 2);
        const double side = std::min(b.w, body_h) * 0.32;
        Glyph(p, {b.x, b.y, b.w, body_h}, glyphs(std::string(layout.picture), false, side, side));
        return;
    }
    case Role::Card:
        Card(p, b, px_per_pt);
        square = false;
        share_h = b.h < 80 * px_per_pt ? 0.7 : 0.32;
        break;
    case Role::Plate: {
        Plate(p, b, px_per_pt);
        double drop = ButtonDrop(b, px_per_pt);
        b.h -= drop; // the glyph sits on the face
        square = false;
        share_w = 0.8, share_h = 0.62;
        break;
    }
    case Role::Title: {
        const TextRun* name = info.glyph.empty()
                                  ? nullptr
                                  : glyphs(info.glyph, true, b.w * 0.84, b.h * (full_screen ? 0.3 : 0.7));
        Title(p, b, color, full_screen, name);
        return;
    }
    }
    if (info.glyph.empty()) return;
    double w = b.w * share_w, h = b.h * share_h;
    if (square) w = h = std::min(w, h);
    Glyph(p, b, glyphs(info.glyph, false, w, h));
}

} // namespace

void DrawRole(Painter& p, const Box& b, const FrameInfo& info, double fill, bool pressed,
              const RoleSpace& space, const GlyphLayouts& glyphs) {
    p.BeginPath();
    if (fill >= 1 || info.role == Role::Gauge) {
        DrawRoleOnce(p, b, info, fill, pressed, space, glyphs);
        return;
    }
    p.BeginGroup();
    DrawRoleOnce(p, b, info, 1, pressed, space, glyphs);
    p.EndGroup(0.35);
    p.Save();
    p.BeginPath();
    p.Rect(b.x, b.y, b.w * std::max(0.0, fill), b.h);
    p.Clip();
    p.BeginPath();
    DrawRoleOnce(p, b, info, 1, pressed, space, glyphs);
    p.Restore();
}

bool FillsBox(Role role, const RoleSpace& space) {
    switch (role) {
    case Role::Sea: return true;
    case Role::None:
    case Role::Background: return space.covers_surface;
    default: return false;
    }
}

bool Covers(Role role) {
    switch (role) {
    case Role::None:
    case Role::Background:
    case Role::Sea:
    case Role::Panel:
    case Role::Button:
    case Role::Dialog:
    case Role::Card:
    case Role::Plate: return true;
    default: return false;
    }
}

std::optional<Rgba> FaceAt(const Box& b, const FrameInfo& info, double fill, bool pressed, double px_per_pt,
                           double x, double y) {
    Rgb c = Of(Rgba{uint8_t(info.color >> 16), uint8_t(info.color >> 8), uint8_t(info.color), 255});
    Rgb face = c;
    switch (info.role) {
    case Role::None: break; // a plain box of its colour
    case Role::Background: face = At(BackgroundFace(b, c), y); break;
    case Role::Sea: face = At(SeaFace(b, c), y); break;
    case Role::Panel: face = At(PanelFace(b, c), y); break;
    case Role::Gauge: {
        Box bar = GaugeBar(b, fill, px_per_pt);
        face = x < bar.x + bar.w ? At(GaugeFace(bar, c), y) : Rgb{kTrack.r, kTrack.g, kTrack.b};
        break;
    }
    case Role::Bubble: {
        Box body = BubbleBody(b, px_per_pt);
        if (x < body.x || x > body.x + body.w || y < body.y || y > body.y + body.h) return std::nullopt;
        face = At(PanelFace(body, c), y);
        break;
    }
    case Role::Card: return Bytes(At(CardFace(b), y));
    case Role::Plate: c = kPopup.plate; [[fallthrough]];
    case Role::Button: {
        Box f = ButtonFaceBox(b, pressed, px_per_pt);
        face = At(ButtonFace(f, c, pressed), y);
        if (!pressed && y < f.y + f.h * kGlossShare) face = Over(kGloss, face);
        break;
    }
    case Role::Dialog: {
        const DialogBoxes d =
            DialogParts(b, ReadDialogLayout(info.glyph).value_or(DialogLayout{}), px_per_pt);
        if (Inside(d.plate, x, y)) {
            FrameInfo plate;
            plate.role = Role::Plate;
            return FaceAt(d.plate, plate, 1, false, px_per_pt, x, y);
        }
        if (Inside(d.card, x, y)) return Bytes(At(CardFace(d.card), y));
        if (Inside(d.face, x, y)) return Bytes(At(DialogFace(d.face), y));
        if (Inside(d.body, x, y)) return Bytes(At(RimFace(d.body), y));
        if (!d.tail || std::fabs(x - d.tail_x) > TailHalf(d, px_per_pt)) return std::nullopt;
        return Bytes(Shade(kPopup.rim, 0.8));
    }
    default: return std::nullopt; // icons, badges, rings and titles leave most of their box clear
    }
    auto level = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return Rgba{level(face.r), level(face.g), level(face.b), 255};
}

} // namespace reef::render::look
