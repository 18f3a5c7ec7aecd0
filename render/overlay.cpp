// The window's inspector: every element under the pointer, outlined with its id and listed with its panel.
#include "render/image_painter.h"
#include "render/render.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace reef::render {

namespace {

// Walks depth first, noting a parent before its children, so later entries lie deeper in the tree.
// An invisible element ends the walk of its whole subtree, while a root, or an element the host
// says is not shown, is only left out itself and its children are still visited.
void Collect(const UIHost& host, const Element* e, int tag, Vec2 point, std::vector<Inspected>& out) {
    if (!e->visible()) return;
    if (e->kind() != ElementKind::Root && host.IsShown(e)) {
        Rect area = host.HitArea(e);
        // An element with an empty hit area is found by its bounds on the screen instead.
        if (area.empty()) area = host.ScreenTransform(e).apply(host.LocalBounds(e));
        if (!area.empty() && area.contains(point) && host.ClipArea(e).contains(point))
            out.push_back(Inspected{e, tag, area});
    }
    for (const Element* c = e->first_child(); c; c = c->next_sibling()) Collect(host, c, tag, point, out);
}

} // namespace

// Replaces what `out` held. The stack is read from the host's draw start, a negative one counting
// as 0, and an entry without a panel or a root is passed over.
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

    cairo_t* cr = painter.cr();
    double ppp = pixels_per_point > 0 ? pixels_per_point : 1;
    // Points count from the screen's centre with y upwards, pixels from the top left with y
    // downwards. On a 400 x 300 screen at 2 pixels a point, an area with x0 = -50 and y1 = 100
    // starts at pixel (300, 100).
    double half_w = host.GetScreenWidth() / 2, half_h = host.GetScreenHeight() / 2;
    static const double kColors[][3] = {{1, 0.2, 0.6}, {0.2, 1, 0.4}, {1, 0.85, 0.1}, {0.3, 0.8, 1}};

    PangoLayout* layout = painter.MarkLayout(ppp, false);

    std::string listing = text.line;
    char line[160];
    for (size_t i = 0; i < found.size(); ++i) {
        const Inspected& in = found[i];
        const double* c = kColors[i % 4];
        double x = (in.area.x0 + half_w) * ppp, y = (half_h - in.area.y1) * ppp;
        cairo_rectangle(cr, x + 0.5, y + 0.5, in.area.w() * ppp, in.area.h() * ppp);
        cairo_set_source_rgba(cr, c[0], c[1], c[2], 0.95);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        std::snprintf(line, sizeof line, "%d", in.element->id());
        pango_layout_set_text(layout, line, -1);
        cairo_move_to(cr, x + 2, y + 1);
        pango_cairo_show_layout(cr, layout);

        std::string panel;
        if (text.panel) {
            panel = text.panel(in.tag);
        } else {
            const Panel* p = host.FindPanel(in.tag);
            const char* name = p ? host.DefinitionName(*p) : nullptr;
            panel = "tag " + std::to_string(in.tag) + " " + (name ? name : "?");
        }
        // Only this part is bounded by the buffer; the panel's name is joined as a string, so a
        // long one is not cut.
        std::snprintf(line, sizeof line, "%s %d  (%.0f, %.0f) %.0f x %.0f", KindName(in.element->kind()),
                      in.element->id(), in.area.cx(), in.area.cy(), in.area.w(), in.area.h());
        listing += (listing.empty() ? "" : "\n") + panel + "  " + line;
    }
    std::snprintf(line, sizeof line, "%s(%.0f, %.0f)", listing.empty() ? "" : "\n", point.x, point.y);
    listing += line;

    // The id marks' layout is reused for the listing, measured first so that the dark box can be
    // filled beneath the text.
    pango_layout_set_text(layout, listing.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_rectangle(cr, 4, 4, w + 12, h + 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.72);
    cairo_fill(cr);
    cairo_move_to(cr, 10, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    pango_cairo_show_layout(cr, layout);

    g_object_unref(layout);
}

// `next_` is the slot holding the oldest damage, which the new one overwrites.
void DamageFlash::Add(const Damage& damage) {
    recent_[size_t(next_)].assign(damage.rects.begin(), damage.rects.end());
    next_ = (next_ + 1) % kFrames;
}

void DamageFlash::Draw(Image& image) const {
    ImagePainter painter(image);
    if (!painter) return;
    cairo_t* cr = painter.cr();
    cairo_set_line_width(cr, 1);
    // Oldest first, so that the newest lie on top.
    for (int age = kFrames - 1; age >= 0; --age) {
        const double strength = 1.0 - double(age) / kFrames;
        // Adding 2 * kFrames keeps the index from going negative. Were kFrames 4 and `next_` 1,
        // age 0 would read slot 0, the last written, at strength 1, and age 3 slot 1, the oldest,
        // at 0.25.
        for (const PixelRect& r : recent_[size_t((next_ - 1 - age + 2 * kFrames) % kFrames)]) {
            // Inset by half a pixel, the one-pixel edge stays inside the rectangle: 10 pixels from
            // 20 give a path from 20.5 to 29.5.
            cairo_rectangle(cr, r.x0 + 0.5, r.y0 + 0.5, std::max(0, r.w() - 1), std::max(0, r.h() - 1));
            cairo_set_source_rgba(cr, 1, 0.2, 0.6, 0.22 * strength);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1, 0.2, 0.6, 0.9 * strength);
            cairo_stroke(cr);
        }
    }
}

} // namespace reef::render
