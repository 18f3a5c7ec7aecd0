// The limit of the shop's rasterising: what a hand-written cairo program would do to draw the shop as the
// rasteriser draws it. Every piece is resolved once, up front, into pixel rectangles, colours and laid-out
// texts, and each frame only issues the drawing calls, into a surface kept from frame to frame. Nothing is
// looked up, measured or laid out per frame. The piece-by-piece choices (the outlines, the halos chosen
// from the face beneath a text) follow the rasteriser, and a piece with a role is drawn through the
// rasteriser's own looks (render/look.h) by one painter, its glyph laid out once, and every text is laid
// out and fitted by the rasteriser's own text layout (render/text_layout.h), so that both draw the
// same picture: tests/limit_test.cpp holds them to it.
#pragma once

#include "host/draw_list.h"
#include "host/languages.h"
#include "host/ui_host.h"
#include "render/cairo_painter.h"
#include "render/layout_check.h"
#include "render/look.h"
#include "render/render.h"
#include "render/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reef::bench {
namespace direct {

// Channels run from 0 to 1, as cairo_set_source_rgba takes them, and alpha is not multiplied into
// the others. The default is opaque black.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};
// A negative alpha, the default, keeps the colour's own; an alpha of 0 is taken as given and makes
// it fully transparent. An own alpha of 51 becomes 0.2.
inline Colour Of(Rgba c, double alpha = -1) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha >= 0 ? alpha : c.a / 255.0};
}
// Unpacks 0xRRGGBB: each cast keeps the low byte of its shift, so 0x1D5F8A gives 29, 95 and 138,
// and whatever lies above bit 23 is dropped.
inline Colour Of(uint32_t rgb, double alpha) {
    return Of(Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255}, alpha);
}

// One resolved drawing step, with the fields of all three kinds side by side. It holds references
// to its layout and glyph as plain pointers and has no destructor, so a copy shares them: pushing
// an op into ops_ hands them over, and an op that is given up must release its own.
struct Op {
    enum Kind { Piece, Text, Outline } kind = Piece;
    bool clipped = false;
    double cx = 0, cy = 0, cw = 0, ch = 0; // clip, pixels
    // Piece: a rounded rectangle with its edge and its label.
    double x = 0, y = 0, w = 0, h = 0, radius = 0, edge = 1, fill = 1;
    Colour face, line;
    bool dashed = false, knob = false;
    double knob_radius = 0, knob_edge = 1;
    PangoLayout* layout = nullptr; // the label, or the text
    double lx = 0, ly = 0;         // where the layout starts
    Colour ink;
    // Text: its outline and its thickening.
    double outline_px = 0, bold_px = 0;
    Colour outline;
    // A piece with a role: drawn through the rasteriser's looks, its glyph laid out once.
    FrameInfo info;
    bool roled = false, full_screen = false, covers = false; // covers: the whole surface
    // The item's scale, pixels to one point of the layout.
    double pxpt = 1;
    // Null until the piece is first drawn with a glyph; DrawPiece then lays it and fills run from
    // it, and later frames reuse both.
    PangoLayout* glyph = nullptr;
    TextRun run;
};

inline void Source(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

} // namespace direct

// Construction turns the draw list into ops_, and Draw can then be called any number of times for
// the same picture, read through image(). It borrows the host's string table, which must outlive
// it. The unique_ptr member rules out copying, which the raw pointers released in the destructor
// depend on.
class DirectShop {
    using Colour = direct::Colour;
    using Op = direct::Op;
    static inline Colour Of(Rgba c, double alpha = -1) { return direct::Of(c, alpha); }
    static inline Colour Of(uint32_t rgb, double alpha) { return direct::Of(rgb, alpha); }

  public:
    // The order matters: the pixels come before the surface, the surface before the context, the
    // context before the painter, and the text set-up and screen halves before the first Add,
    // which lays out texts and converts coordinates.
    DirectShop(const UIHost& host, const DrawList& list)
        : width_(int(host.GetScreenWidth())), height_(int(host.GetScreenHeight())) {
        font_map_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(font_map_);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        // With metric hinting off, glyph advances are not rounded to whole pixels, so a text's
        // width follows its size smoothly.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        image_.width = width_;
        image_.height = height_;
        // The surface draws straight into this buffer, so it must not be resized or moved from
        // here until the surface is destroyed.
        image_.pixels.resize(size_t(width_) * height_);
        surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image_.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, width_, height_, width_ * 4);
        cr_ = cairo_create(surface_);
        painter_ = std::make_unique<render::CairoPainter>(cr_, nullptr);
        strings_ = &host.Strings();
        // Brings the Pango context in line with the cairo context's transformation and target
        // surface, before anything is laid out with it.
        pango_cairo_update_context(cr_, context_);
        texts_.NextFrame(LayoutLanguageOf(host.GetLanguage()));
        texts_.Prepare(*painter_);
        // The background choice and the halves are set before the loop because Beneath, PxX, PxY
        // and SetClip read them.
        world_ = list.world;
        hw_ = host.GetScreenWidth() / 2;
        hh_ = host.GetScreenHeight() / 2;
        // List order is paint order, and Beneath sees just the ops added so far, so the items must
        // be resolved from first to last.
        for (size_t i = 0; i < list.items.size(); ++i) Add(host, list.items, i);
    }
    // The painter is reset by hand because it draws on cr_, and members are otherwise destroyed
    // only after this body, when cr_ would be gone. The surface goes here too, before image_ frees
    // the pixels under it.
    ~DirectShop() {
        for (Op& op : ops_) {
            if (op.layout) g_object_unref(op.layout);
            if (op.glyph) g_object_unref(op.glyph);
        }
        painter_.reset();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        g_object_unref(context_);
        g_object_unref(font_map_);
    }

    // Repaints the whole picture, background first. Neighbouring ops with the same clip share one
    // save and restore, so a run of ten pieces in one scrolling area sets its clip once.
    void Draw() {
        cairo_t* cr = cr_;
        PaintBackground();
        const Op* clip = nullptr; // the op whose clip is set, for a run of pieces under the same clip
        for (Op& op : ops_) {
            if (clip && !(op.clipped && SameClip(op, *clip))) {
                cairo_restore(cr);
                clip = nullptr;
            }
            // Cairo can only narrow a clip, so the state is saved first and restoring it is what
            // widens the clip again for the next run.
            if (op.clipped && !clip) {
                cairo_save(cr);
                cairo_rectangle(cr, op.cx, op.cy, op.cw, op.ch);
                cairo_clip(cr);
                clip = &op;
            }
            // Drops any path or current point the previous op left behind, since cairo's save and
            // restore do not cover the path and the next fill or stroke would take it in.
            cairo_new_path(cr);
            DrawOp(op);
        }
        // Closes the last run, so that the next Draw paints its background unclipped.
        if (clip) cairo_restore(cr);
        // Completes pending drawing, so that the pixels can be read directly from image_.
        cairo_surface_flush(surface_);
    }

    const render::Image& image() const { return image_; }
    size_t ops() const { return ops_.size(); }

  private:
    void PaintBackground() {
        // The same two colours are the fallback in Beneath and must change together with it, or
        // halos would be chosen against a background that is not there.
        if (world_)
            cairo_set_source_rgb(cr_, 29 / 255.0, 95 / 255.0, 138 / 255.0);
        else
            cairo_set_source_rgb(cr_, 10 / 255.0, 14 / 255.0, 22 / 255.0);
        cairo_paint(cr_);
    }
    void DrawOp(Op& op) {
        switch (op.kind) {
        case Op::Piece: DrawPiece(op); break;
        case Op::Text: DrawText(op); break;
        case Op::Outline: DrawOutline(op); break;
        }
    }
    static bool SameClip(const Op& a, const Op& b) {
        // Exact comparison is enough, as equal clip rectangles pass through the same arithmetic in
        // SetClip.
        return a.cx == b.cx && a.cy == b.cy && a.cw == b.cw && a.ch == b.ch;
    }

    // A piece with a role is left to the shared looks; any other is a rounded face, or a gauge's
    // track and filled part, with an edge stroked over it. Both end with the knob, which lies on
    // top.
    void DrawPiece(Op& op) {
        cairo_t* cr = cr_;
        if (op.roled) {
            render::look::RoleSpace space{op.pxpt, op.full_screen, op.covers};
            render::look::DrawRole(*painter_, {op.x, op.y, op.w, op.h}, op.info, op.fill, false, space,
                                   [this, &op](const std::string& glyph, bool title, double w, double h) {
                                       // Laid out at the first call only, with the width and
                                       // height asked for then. That holds for later frames
                                       // because the op's size and scale do not change after
                                       // construction.
                                       if (!op.glyph) {
                                           // A glyph that names strings is drawn in the language's words.
                                           std::string text = glyph.find('@') == std::string::npos
                                                                  ? glyph
                                                                  : GlyphText(glyph, *strings_);
                                           // The op owns this layout from here on, and the
                                           // destructor releases it.
                                           op.glyph = render::look::LayGlyph(context_, text, title, w, h);
                                           op.run = render::RunOf(op.glyph);
                                       }
                                       return &op.run;
                                   });
            DrawKnob(op);
            return;
        }
        render::CairoRoundedRect(cr, op.x, op.y, op.w, op.h, op.radius);
        // A part-filled gauge gets a dark track over its full shape, then the face over its left
        // part, cut by the rounded outline. At a fill of 0.25 and a width of 200, the face covers
        // the first 50 pixels.
        if (op.fill < 1) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            cairo_rectangle(cr, op.x, op.y, op.w * op.fill, op.h);
            direct::Source(cr, op.face);
            cairo_fill(cr);
            cairo_restore(cr);
            // Clipping and filling used up the path, so the outline is built again for the edge
            // stroke below.
            render::CairoRoundedRect(cr, op.x, op.y, op.w, op.h, op.radius);
        } else {
            direct::Source(cr, op.face);
            cairo_fill_preserve(cr);
        }
        cairo_set_line_width(cr, op.edge);
        if (op.dashed) {
            static const double dash[] = {4, 3};
            cairo_set_dash(cr, dash, 2, 0);
        }
        direct::Source(cr, op.line);
        cairo_stroke(cr);
        // The dash pattern stays in the context until it is changed, so it is cleared here, or the
        // knob and later pieces would be dashed too.
        if (op.dashed) cairo_set_dash(cr, nullptr, 0, 0);
        if (op.layout) {
            cairo_save(cr);
            cairo_rectangle(cr, op.x, op.y, op.w, op.h);
            cairo_clip(cr);
            cairo_move_to(cr, op.lx, op.ly);
            direct::Source(cr, op.ink);
            pango_cairo_show_layout(cr, op.layout);
            cairo_restore(cr);
        }
        DrawKnob(op);
    }

    void DrawKnob(const Op& op) {
        cairo_t* cr = cr_;
        if (op.knob) {
            cairo_new_path(cr);
            // The knob is centred where the fill ends: on the left edge at 0 and on the right edge
            // at 1, so up to half of it reaches past the piece.
            cairo_arc(cr, op.x + op.w * op.fill, op.y + op.h / 2, op.knob_radius, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.1, 0.15, 0.25, 0.9);
            cairo_set_line_width(cr, op.knob_edge);
            cairo_stroke(cr);
        }
    }

    // A user-render area that no painter fills: a faint dashed outline.
    void DrawOutline(const Op& op) {
        cairo_t* cr = cr_;
        static const double dash[] = {5, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, op.x, op.y, op.w, op.h);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    // The outline is stroked first and the ink shown over it, which hides the inner half of the
    // stroke.
    void DrawText(const Op& op) {
        cairo_t* cr = cr_;
        if (op.outline_px > 0) {
            cairo_move_to(cr, op.lx, op.ly);
            pango_cairo_layout_path(cr, op.layout);
            // The shifted copy joins the same path, so that one stroke surrounds both. Two
            // separate strokes would darken a translucent halo where they overlap.
            if (op.bold_px > 0) {
                cairo_move_to(cr, op.lx + op.bold_px, op.ly);
                pango_cairo_layout_path(cr, op.layout);
            }
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // A stroke is centred on its path, so twice the width leaves outline_px outside the
            // letters.
            cairo_set_line_width(cr, 2 * op.outline_px);
            direct::Source(cr, op.outline);
            cairo_stroke(cr);
        }
        direct::Source(cr, op.ink);
        // Stroking cleared the current point, so the start is set again.
        cairo_move_to(cr, op.lx, op.ly);
        pango_cairo_show_layout(cr, op.layout);
        if (op.bold_px > 0) { // heavier than bold: shown again beside itself (render::HeavyShift)
            cairo_move_to(cr, op.lx + op.bold_px, op.ly);
            pango_cairo_show_layout(cr, op.layout);
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); // as the rasteriser, which draws each piece afresh
    }

    // Layout coordinates have their origin at the screen's centre with y upwards; pixels start at
    // the top left with y downwards. On a 960 by 640 screen, the point (-480, 300) becomes (0,
    // 20).
    double PxX(float x) const { return x + hw_; }
    double PxY(float y) const { return hh_ - y; }

    // Whether a text's box, grown by a margin for its outline, meets its clip: what lies outside is not
    // drawn at all.
    bool Meets(double x, double y, double w, double h, const Rect& clip) const {
        // The clip's y1 is its upper side, so it gives the smallest pixel y. With the margin of 8,
        // a text ending at x 95 still counts for a clip that starts at 100.
        double cx = PxX(clip.x0), cy = PxY(clip.y1), m = 8;
        return x - m < cx + clip.w() && x + w + m > cx && y - m < cy + clip.h() && y + h + m > cy;
    }

    // A clip that covers the whole screen is left out, which spares the save and restore and lets
    // such ops run together.
    void SetClip(Op& op, const Rect& clip) {
        if (clip.x0 <= -hw_ && clip.y0 <= -hh_ && clip.x1 >= hw_ && clip.y1 >= hh_) return;
        op.clipped = true;
        op.cx = PxX(clip.x0), op.cy = PxY(clip.y1), op.cw = clip.w(), op.ch = clip.h();
    }

    // Turns one item into at most one op. Pieces and texts that fall outside their clip add none.
    void Add(const UIHost& host, const std::vector<DrawItem>& items, size_t index) {
        const DrawItem& item = items[index];
        const Element* e = item.element;
        switch (e->kind()) {
        case ElementKind::Image:
        case ElementKind::ImageGage:
        case ElementKind::ImageSlideGage: AddPiece(host, items, index); break;
        case ElementKind::Text: AddText(item); break;
        case ElementKind::NumberFont: AddNumber(item); break;
        case ElementKind::UserRender: AddOutline(host, item); break;
        default: break; // the shop shows no animations
        }
    }

    void AddOutline(const UIHost& host, const DrawItem& item) {
        Rect area = item.xf.apply(host.LocalBounds(item.element));
        Op op;
        op.kind = Op::Outline;
        SetClip(op, item.clip);
        // The half pixel puts a one-pixel line on pixel centres, where it stays sharp, and the
        // size is one less to keep it inside. An area from 10 to 110 gives 10.5 and a width of 99,
        // so the strokes cover 10 to 11 and 109 to 110.
        op.x = PxX(area.x0) + 0.5, op.y = PxY(area.y1) + 0.5;
        op.w = std::max(1.0, double(area.w()) - 1), op.h = std::max(1.0, double(area.h()) - 1);
        ops_.push_back(op);
    }

    // 4 * hw_ * hh_ is the screen's area, so the frame must exceed 30 percent of it: 184320 of the
    // 614400 pixels at 960 by 640. The frame's own size counts, not its size after scaling.
    bool IsBackdrop(const FrameInfo& info) const { return double(info.w) * info.h > 0.3 * 4.0 * hw_ * hh_; }

    // What lies beneath a point as the rasteriser judges it: the face of the last piece resolved before it
    // whose look paints one there, or the frame's background.
    Rgba Beneath(double x, double y) const {
        // Goes backwards because later ops are painted over earlier ones, so the first face found
        // is the topmost.
        for (auto it = ops_.rbegin(); it != ops_.rend(); ++it) {
            if (it->kind != Op::Piece || x < it->x || x > it->x + it->w || y < it->y || y > it->y + it->h)
                continue;
            if (it->clipped && (x < it->cx || x > it->cx + it->cw || y < it->cy || y > it->cy + it->ch))
                continue;
            std::optional<Rgba> face =
                render::look::FaceAt({it->x, it->y, it->w, it->h}, it->info, it->fill, false, it->pxpt, x, y);
            // A look may paint no face at this point, and the search then goes on to the piece
            // below.
            if (face) return *face;
        }
        return world_ ? Rgba{29, 95, 138, 255} : Rgba{10, 14, 22, 255};
    }

    void AddPiece(const UIHost& host, const std::vector<DrawItem>& items, size_t index) {
        const DrawItem& item = items[index];
        const Element* e = item.element;
        const auto* data = e->as<ImageData>();
        FrameInfo info = host.Sheets().Frame(e->sheet_name(), data->frame);
        // The frame is centred on the item's origin before the item's transform places and scales
        // it.
        Rect screen = item.xf.apply(Rect::Centered(0, 0, info.w, info.h));
        if (screen.intersected(item.clip).empty()) return;
        Op op;
        SetClip(op, item.clip);
        op.x = PxX(screen.x0), op.y = PxY(screen.y1), op.w = screen.w(), op.h = screen.h();
        if (op.w <= 0 || op.h <= 0) return;
        const double pxpt = item.xf.s;
        bool gauge = e->kind() != ElementKind::Image;
        // Gauge values are percentages held to 0 to 100, so 150 draws as full. A plain image
        // counts as full.
        op.fill = gauge ? std::clamp(data->gauge, 0, 100) / 100.0 : 1;
        op.face = Of(info.color, op.fill < 1 ? 0.95 : 1.0);
        // A fifth of the shorter side, at most 8 points: a 100 by 30 piece at scale 1 gets a
        // radius of 6.
        op.radius = std::min(8.0 * pxpt, std::min(op.w, op.h) / 5);
        // The edge stays between 1 and 2 pixels: 1 at scale 0.5, 1.5 at scale 1 and 2 at scale 2.
        op.edge = std::max(1.0, std::min(2.0, 1.5 * pxpt));
        op.dashed = !info.known;
        Rgba c{uint8_t(info.color >> 16), uint8_t(info.color >> 8), uint8_t(info.color), 255};
        // A frame the catalogue does not know gets a dashed red edge; a known one gets its own
        // colour at 55 percent, so a channel of 200 becomes 110.
        op.line = op.dashed ? Colour{0.9, 0.1, 0.1, 0.9}
                            : Of(Rgba{uint8_t(c.r * 0.55f), uint8_t(c.g * 0.55f), uint8_t(c.b * 0.55f), 255});
        op.info = info;
        op.pxpt = pxpt;
        op.roled = info.known && info.role != Role::None;
        op.full_screen = IsBackdrop(info);
        op.covers = op.w >= width_ - 1 && op.h >= height_ - 1;
        if (e->kind() == ElementKind::ImageSlideGage) {
            op.knob = true;
            // More than half the height, so the knob stands out above and below the bar: at a
            // height of 20 its radius is 12.4.
            op.knob_radius = std::max(3.0, op.h * 0.62);
            op.knob_edge = std::max(1.0, 1.5 * pxpt);
        }
        ops_.push_back(op);
    }

    void AddText(const DrawItem& item) {
        const auto* t = item.element->as<TextData>();
        const double k = item.xf.s;
        Op op;
        op.kind = Op::Text;
        SetClip(op, item.clip);
        // Sizes are scaled to pixels before layout, so the text is fitted at the size it is drawn.
        render::TextKeyView key{t->text,   float(t->size * k), float(t->box_w * k), float(t->box_h * k),
                                t->weight, t->align,           t->layout_serial};
        const render::CachedText& laid = texts_.TextFor(item.element, key);
        const bool one_line = laid.one_line;
        // The op takes its own reference, so the layout lasts as long as the op whatever the text
        // cache does with its own.
        op.layout = PANGO_LAYOUT(g_object_ref(laid.layout));
        const double lw = laid.w, lh = laid.h;
        Vec2 at = item.xf.apply(Vec2{0, 0});
        // A box side of 0 means none was set, and the measured text stands in for it.
        double bw = t->box_w > 0 ? t->box_w * k : lw, bh = t->box_h > 0 ? t->box_h * k : lh;
        // Indexed by pos_h and pos_v, whose orders differ: horizontally 0, 1 and 2 put the anchor
        // at the left, centre and right, vertically at the centre, top and bottom. Larger values
        // count as 2.
        static constexpr double kFromLeft[] = {0, 0.5, 1}, kFromTop[] = {0.5, 0, 1};
        op.lx = PxX(at.x) - kFromLeft[std::min<int>(t->pos_h, 2)] * bw;
        // Finds the box's top, then the text's place within it. The box height cancels out: a 20
        // pixel text in a 40 pixel box at pos_v 0 starts at -20 + 10, 10 pixels above the anchor.
        op.ly = PxY(at.y) - kFromTop[std::min<int>(t->pos_v, 2)] * bh +
                kFromTop[std::min<int>(t->pos_v, 2)] * (bh - lh);
        // Only a one-line text is shifted within its box here: centred, 60 pixels in a box of 100
        // move right by 20.
        if (one_line) op.lx += kFromLeft[std::min<int>(t->align, 2)] * (bw - lw);
        if (!Meets(op.lx, op.ly, std::max(bw, lw), std::max(bh, lh), item.clip)) {
            g_object_unref(op.layout);
            return;
        }
        op.ink = Of(t->color);
        op.outline = Of(t->back);
        // A transparent back colour means no outline. Otherwise a stroke of 0 falls back to 1.5
        // points, and both scale with the item.
        op.outline_px = t->back.a > 0 ? (t->stroke > 0 ? t->stroke * k : 1.5 * k) : 0;
        if (op.outline_px <= 0 && t->color.a > 0) {
            // Without an outline, over a face that barely differs from it: a soft halo of the opposite
            // lightness.
            Rgba under = Beneath(op.lx + lw / 2, op.ly + lh / 2);
            if (render::ContrastRatio(t->color, under) < 3.5) {
                // Weighted brightness decides the halo: pure yellow comes to about 226, above
                // 127.5, so it counts as light and gets a black one.
                bool light = 0.299 * t->color.r + 0.587 * t->color.g + 0.114 * t->color.b > 0.5 * 255;
                op.outline = light ? Colour{0, 0, 0, 150 / 255.0} : Colour{1, 1, 1, 150 / 255.0};
                op.outline_px = std::max(1.0, t->size * k * 0.08);
            }
        }
        op.bold_px = t->weight >= 2 ? render::HeavyShift(t->size * k) : 0;
        ops_.push_back(op);
    }

    void AddNumber(const DrawItem& item) {
        const auto* n = item.element->as<NumberData>();
        // A scale of 100 means 26 points. Negative scales count as 0, and anything under one pixel
        // is skipped before a layout is made.
        const double size_px = 26 * std::max(0, n->scale) / 100.0 * item.xf.s;
        if (size_px < 1) return;
        Op op;
        op.kind = Op::Text;
        SetClip(op, item.clip);
        const std::string digits = std::to_string(n->number);
        const render::CachedText& laid =
            texts_.TextFor(item.element, render::TextKeyView{digits, float(size_px), 0, 0, 1, 0, 0});
        op.layout = PANGO_LAYOUT(g_object_ref(laid.layout));
        const double lw = laid.w, lh = laid.h;
        Vec2 at = item.xf.apply(Vec2{0, 0});
        double px = PxX(at.x);
        // Alignment is read differently from a text's: 0 ends the number at the anchor, 1 starts
        // it there and other values centre it. For a width of 40 at x 100 it starts at 60, 100 or
        // 80.
        op.lx = n->align == 0 ? px - lw : n->align == 1 ? px : px - lw / 2;
        op.ly = PxY(at.y) - lh / 2;
        if (!Meets(op.lx, op.ly, lw, lh, item.clip)) {
            // The op is dropped without reaching ops_, so the destructor would not release this
            // reference.
            g_object_unref(op.layout);
            return;
        }
        op.ink = {1, 1, 1, 1};
        op.outline = Of(Rgba{20, 30, 50, 255});
        op.outline_px = std::max(1.0, size_px * 0.09);
        op.bold_px = render::HeavyShift(size_px);
        ops_.push_back(op);
    }

    int width_, height_;
    float hw_ = 480, hh_ = 320;
    bool world_ = true;
    PangoFontMap* font_map_ = nullptr;
    PangoContext* context_ = nullptr;
    render::TextLayouts texts_; // the texts, laid out and fitted as the rasteriser lays them
    render::Image image_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<render::CairoPainter> painter_; // one for every piece with a role, on cr_
    const StringTable* strings_ = nullptr;
    // In paint order, and filled only during construction. Draw keeps a pointer to an op while it
    // walks them, so nothing may be added meanwhile.
    std::vector<Op> ops_;
};

} // namespace reef::bench
