// The window's inspector: every element under the pointer, outlined with its id and listed with its panel.
#include "render/image_painter.h"
#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace reef::render {

namespace {

void Collect(const UIHost& host, const Element* e, int tag, Vec2 point, std::vector<Inspected>& out) {
    if (!e->visible()) return;
    if (e->kind() != ElementKind::Root && host.IsShown(e)) {
        Rect area = host.HitArea(e);
        if (area.empty()) area = host.ScreenTransform(e).apply(host.LocalBounds(e));
        if (!area.empty() && area.contains(point) && host.ClipArea(e).contains(point))
            out.push_back(Inspected{e, tag, area});
    }
    for (const Element* c = e->first_child(); c; c = c->next_sibling()) Collect(host, c, tag, point, out);
}

} // namespace

void ElementsAt(const UIHost& host, Vec2 point, std::vector<Inspected>& out) {
    out.clear();
    const std::vector<int>& stack = host.Stack();
    for (size_t i = size_t(std::max(0, host.DrawStart())); i < stack.size(); ++i) {
        const Panel* panel = host.FindPanel(stack[i]);
        if (panel && panel->root) Collect(host, panel->root, panel->tag, point, out);
    }
}

void DrawInspector(const UIHost& host, Vec2 point, Image& image, float pixels_per_point,
                   const InspectorText& text) {
    ImagePainter painter(image);
    if (!painter) return;
    std::vector<Inspected> found;
    ElementsAt(host, point, found);

    Painter& pen = painter.pen();
    double ppp = pixels_per_point > 0 ? pixels_per_point : 1;
    double half_w = host.GetScreenWidth() / 2, half_h = host.GetScreenHeight() / 2;
    static const double kColors[][3] = {{1, 0.2, 0.6}, {0.2, 1, 0.4}, {1, 0.85, 0.1}, {0.3, 0.8, 1}};

    std::string listing = text.line;
    char line[160];
    for (size_t i = 0; i < found.size(); ++i) {
        const Inspected& in = found[i];
        const double* c = kColors[i % 4];
        double x = (in.area.x0 + half_w) * ppp, y = (half_h - in.area.y1) * ppp;
        const Color color{c[0], c[1], c[2], 0.95};
        pen.BeginPath();
        pen.Rect(x + 0.5, y + 0.5, in.area.w() * ppp, in.area.h() * ppp);
        pen.Stroke(color, StrokeStyle{1.5});
        std::snprintf(line, sizeof line, "%d", in.element->id());
        pen.ShowRun(painter.Words(line, ppp, false), x + 2, y + 1, color);

        std::string panel;
        if (text.panel) {
            panel = text.panel(in.tag);
        } else {
            const Panel* p = host.FindPanel(in.tag);
            const char* name = p ? host.DefinitionName(*p) : nullptr;
            panel = "tag " + std::to_string(in.tag) + " " + (name ? name : "?");
        }
        std::snprintf(line, sizeof line, "%s %d  (%.0f, %.0f) %.0f x %.0f", KindName(in.element->kind()),
                      in.element->id(), in.area.cx(), in.area.cy(), in.area.w(), in.area.h());
        listing += (listing.empty() ? "" : "\n") + panel + "  " + line;
    }
    std::snprintf(line, sizeof line, "%s(%.0f, %.0f)", listing.empty() ? "" : "\n", point.x, point.y);
    listing += line;

    const TextRun words = painter.Words(listing, ppp, false);
    pen.BeginPath();
    pen.Rect(4, 4, std::ceil(words.w) + 12, std::ceil(words.h) + 8); // on whole pixels
    pen.Fill(Color{0, 0, 0, 0.72});
    pen.BeginPath();
    pen.ShowRun(words, 10, 8, Color{1, 1, 1, 1});
}

void DamageFlash::Add(const Damage& damage) {
    recent_[size_t(next_)].assign(damage.rects.begin(), damage.rects.end());
    next_ = (next_ + 1) % kFrames;
}

void DamageFlash::Draw(Image& image) const {
    ImagePainter painter(image);
    if (!painter) return;
    Painter& pen = painter.pen();
    // Oldest first, so that the newest lie on top.
    for (int age = kFrames - 1; age >= 0; --age) {
        const double strength = 1.0 - double(age) / kFrames;
        for (const PixelRect& r : recent_[size_t((next_ - 1 - age + 2 * kFrames) % kFrames)]) {
            pen.BeginPath();
            pen.Rect(r.x0 + 0.5, r.y0 + 0.5, std::max(0, r.w() - 1), std::max(0, r.h() - 1));
            pen.Fill(Color{1, 0.2, 0.6, 0.22 * strength});
            pen.Stroke(Color{1, 0.2, 0.6, 0.9 * strength}, StrokeStyle{1});
        }
    }
}

} // namespace reef::render
