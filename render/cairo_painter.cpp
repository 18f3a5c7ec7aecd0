/*
 * Carries out the Painter's calls on a cairo context. Transform and clip live in cairo's own state
 * stack; the path grows with the path calls and survives fills, strokes and clips until BeginPath.
 * Beside cairo, the painter records which open levels are saves and which are groups, so that an
 * end that does not match is ignored, and whether the path is one simple shape, so that an opaque
 * fill can be reported to the observer. Texts and sheet frames are placed in pixels through
 * EnterDevice, which swaps the caller's matrix for an unscaled one.
 */
#include "render/cairo_painter.h"

#include "render/look.h"
#include "render/text_layout.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace reef::render {

namespace {

// No more than 64, as groups_ holds one bit for each level.
constexpr int kMaxDepth = 64; // saves and groups nested deeper are refused, and their ends with them

void Source(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

cairo_line_join_t JoinOf(LineJoin j) {
    switch (j) {
    case LineJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    default: return CAIRO_LINE_JOIN_MITER;
    }
}

cairo_line_cap_t CapOf(LineCap c) {
    switch (c) {
    case LineCap::Round: return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

// Keeps the path across a drawing that makes its own (a text shown, an image blitted), as a canvas does.
class KeptPath {
  public:
    // Declare it before cairo_save, so that its destructor runs after cairo_restore: the copy is
    // in user units, and appending it under another matrix would move the path. Save and restore
    // alone would not do, as the path is not part of cairo's saved state.
    explicit KeptPath(cairo_t* cr) : cr_(cr) {
        if (cairo_has_current_point(cr)) path_ = cairo_copy_path(cr);
        cairo_new_path(cr);
    }
    ~KeptPath() {
        cairo_new_path(cr_);
        if (!path_) return;
        cairo_append_path(cr_, path_);
        cairo_path_destroy(path_);
    }
    KeptPath(const KeptPath&) = delete;
    KeptPath& operator=(const KeptPath&) = delete;

  private:
    cairo_t* cr_;
    cairo_path_t* path_ = nullptr;
};

} // namespace

void CairoRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    if (r <= 0.01) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

CairoPainter::CairoPainter(cairo_t* cr, FrameDrawer frame, std::string_view language)
    : cr_(cr), frame_(std::move(frame)),
      language_(pango_language_from_string(std::string(language).c_str())) {}

// After one refusal, further levels are refused until their ends have brought refused_ back to 0,
// so ends are matched by count: at 64 levels two more Saves make refused_ 2, the next two ends
// only lower it, and the third closes a real level. A save clears its bit because an earlier group
// at that level may have left it set.
bool CairoPainter::Push(bool group) {
    if (depth_ >= kMaxDepth || refused_ > 0) {
        ++refused_;
        return false;
    }
    if (group)
        groups_ |= uint64_t(1) << depth_;
    else
        groups_ &= ~(uint64_t(1) << depth_);
    ++depth_;
    return true;
}

CairoPainter::Pixels CairoPainter::Drawn() const {
    // This is the surface the context was made on, even inside an open group, whose drawing is not
    // in it until the group ends. The rows returned are the surface's own, not a copy, and last
    // only as long as it does.
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    cairo_surface_flush(target);
    return {cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
            cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target)};
}

void CairoPainter::Save() {
    if (Push(false)) cairo_save(cr_);
}

void CairoPainter::Restore() {
    if (refused_ > 0) {
        --refused_;
        return;
    }
    if (depth_ == 0 || (groups_ >> (depth_ - 1) & 1)) return; // none, or a group is open
    --depth_;
    cairo_restore(cr_);
}

void CairoPainter::BeginGroup() {
    if (Push(true)) cairo_push_group(cr_);
}

void CairoPainter::EndGroup(double alpha) {
    if (refused_ > 0) {
        --refused_;
        return;
    }
    if (depth_ == 0 || !(groups_ >> (depth_ - 1) & 1)) return;
    --depth_;
    // Popping also brings back the state from before BeginGroup, so the group is painted under the
    // outer transform and clip, as one picture: its overlapping shapes do not show through each
    // other at half alpha.
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
}

void CairoPainter::RestoreTo(int depth) {
    // Refused levels are dropped first, or the ends below would use them up and close nothing.
    // With depth_ 64 and refused_ 3, RestoreTo(65) leaves refused_ at 1 and the loop idle;
    // RestoreTo(10) makes it 0 and closes 54 levels.
    refused_ = std::max(0, std::min(refused_, depth - depth_));
    while (depth_ > std::max(0, depth)) {
        if (groups_ >> (depth_ - 1) & 1)
            EndGroup(1);
        else
            Restore();
    }
}

void CairoPainter::Translate(double dx, double dy) {
    cairo_translate(cr_, dx, dy);
}
void CairoPainter::Scale(double sx, double sy) {
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return; // cairo refuses a flat matrix
    cairo_scale(cr_, sx, sy);
}
void CairoPainter::Rotate(double radians) {
    cairo_rotate(cr_, radians);
}
void CairoPainter::Transform(const Affine& m) {
    if (m.a * m.d - m.b * m.c == 0) return;
    cairo_matrix_t matrix{m.a, m.b, m.c, m.d, m.e, m.f};
    cairo_transform(cr_, &matrix);
}

void CairoPainter::BeginPath() {
    cairo_new_path(cr_);
    shapes_ = 0;
    other_path_ = false;
}
void CairoPainter::MoveTo(double x, double y) {
    cairo_move_to(cr_, x, y);
    other_path_ = true;
}
void CairoPainter::LineTo(double x, double y) {
    cairo_line_to(cr_, x, y);
    other_path_ = true;
}
void CairoPainter::CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
    other_path_ = true;
}
void CairoPainter::Arc(double cx, double cy, double r, double from, double to) {
    cairo_arc(cr_, cx, cy, std::max(0.0, r), from, to);
    other_path_ = true;
}
void CairoPainter::ClosePath() {
    cairo_close_path(cr_);
    other_path_ = true;
}

void CairoPainter::Shape(double x, double y, double w, double h) {
    ++shapes_;
    cover_[0] = x, cover_[1] = y, cover_[2] = w, cover_[3] = h;
}

void CairoPainter::Rect(double x, double y, double w, double h) {
    cairo_rectangle(cr_, x, y, w, h);
    Shape(x, y, w, h);
}
void CairoPainter::RoundRect(double x, double y, double w, double h, double r) {
    CairoRoundedRect(cr_, x, y, w, h, r);
    Shape(x, y, w, h);
}
void CairoPainter::Ellipse(double cx, double cy, double rx, double ry) {
    if (!(rx > 0) || !(ry > 0)) return;
    cairo_new_sub_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    // What an ellipse surely covers: the rectangle inscribed in it.
    Shape(cx - rx * 0.7, cy - ry * 0.7, rx * 1.4, ry * 1.4);
}
void CairoPainter::Circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, std::max(0.0, r), 0, 2 * M_PI);
    Shape(cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 1.4);
}

void CairoPainter::Fill(Color c) {
    Source(cr_, c);
    cairo_fill_preserve(cr_);
    if (!observer_ || c.a < 1 || shapes_ != 1 || other_path_) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0) return; // turned: its box covers more than it
    // Only a path of one shape gets here, so cover_, which holds just the latest shape's box,
    // describes all of it. A mirroring scale swaps the corners, hence the min and fabs: under
    // Scale(-2, 2) a box from x 10 to 30 maps to -20 and -60, and is reported at -60, 40 wide.
    double x0 = cover_[0], y0 = cover_[1], x1 = cover_[0] + cover_[2], y1 = cover_[1] + cover_[3];
    cairo_user_to_device(cr_, &x0, &y0);
    cairo_user_to_device(cr_, &x1, &y1);
    observer_->OnFill(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

void CairoPainter::Fill(const Gradient& g) {
    cairo_pattern_t* p = g.kind == Gradient::Kind::Radial
                             ? cairo_pattern_create_radial(g.x0, g.y0, g.r0, g.x1, g.y1, g.r1)
                             : cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
    for (int i = 0; i < g.count; ++i) {
        const ColorStop& s = g.stops[size_t(i)];
        cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
    }
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr_);
}

void CairoPainter::Stroke(Color c, const StrokeStyle& style) {
    if (!(style.width > 0)) return;
    cairo_set_line_width(cr_, style.width);
    cairo_set_line_join(cr_, JoinOf(style.join));
    cairo_set_line_cap(cr_, CapOf(style.cap));
    // Unless both lengths are positive the line is solid. A dash stays set in the context, so it
    // is cleared after the stroke, or later solid lines would come out dashed.
    bool dashed = style.dash_on > 0 && style.dash_off > 0;
    if (dashed) {
        const double dash[] = {style.dash_on, style.dash_off};
        cairo_set_dash(cr_, dash, 2, 0);
    }
    Source(cr_, c);
    cairo_stroke_preserve(cr_);
    if (dashed) cairo_set_dash(cr_, nullptr, 0, 0);
}

void CairoPainter::Clip() {
    cairo_clip_preserve(cr_);
}

void CairoPainter::Clear(Color c) {
    cairo_save(cr_);
    // SOURCE replaces the pixels, alpha included; under the usual blending, clearing to
    // transparent would change nothing. The clip in force still bounds it.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    Source(cr_, c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoPainter::Image(const ImageRef& image, double sx, double sy, double sw, double sh, double dx,
                         double dy, double dw, double dh) {
    auto* surface = static_cast<cairo_surface_t*>(const_cast<void*>(image.handle));
    if (!surface || !(sw > 0) || !(sh > 0) || !(dw > 0) || !(dh > 0)) return;
    KeptPath kept(cr_);
    cairo_save(cr_);
    // With sx 32, sw 16, dx 100 and dw 48 the scale is 3: source pixel 32 lands at 100 and pixel
    // 48 at 148. The paint has no bounds of its own, so this clip keeps the rest of the picture
    // out.
    cairo_rectangle(cr_, dx, dy, dw, dh);
    cairo_clip(cr_);
    cairo_translate(cr_, dx, dy);
    cairo_scale(cr_, dw / sw, dh / sh);
    cairo_set_source_surface(cr_, surface, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Leaves the matrix changed: the caller must put its own back. The scale is the square root of the
// determinant's size, so 4 by 1 gives 2. A quarter turn at scale 3, {0, 3, -3, 0}, is divided down
// to {0, 1, -1, 0}. An uneven scale goes the same way as a turn and keeps its stretch.
CairoPainter::Upright CairoPainter::EnterDevice(double x, double y) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    cairo_user_to_device(cr_, &x, &y);
    if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 && m.xx == m.yy) {
        cairo_identity_matrix(cr_);
        return {x, y, scale};
    }
    // Turned or mirrored: about the point, with the transform's scale taken out.
    cairo_matrix_t about{m.xx / scale, m.yx / scale, m.xy / scale, m.yy / scale, x, y};
    cairo_set_matrix(cr_, &about);
    return {0, 0, scale};
}

void CairoPainter::Frame(std::string_view sheet, int frame, double cx, double cy, double scale) {
    if (!frame_ || !(scale > 0)) return;
    KeptPath kept(cr_);
    cairo_save(cr_);
    Upright at = EnterDevice(cx, cy);
    // A scale of 1.5 under a transform of 2 hands the drawer 3 pixels a point.
    if (at.scale > 0) frame_(sheet, frame, at.x, at.y, scale * at.scale);
    cairo_restore(cr_);
}

void CairoPainter::ShowRun(const TextRun& run, double x, double y, Color c) {
    auto* layout = static_cast<PangoLayout*>(const_cast<void*>(run.layout));
    if (!layout) return;
    KeptPath kept(cr_);
    cairo_save(cr_);
    // at.scale goes unused: the run shows at the size it was laid out at, so it has to be laid out
    // for the scale in force.
    Upright at = EnterDevice(x, y);
    if (observer_) observer_->OnText(run, at.x, at.y, c);
    cairo_move_to(cr_, at.x, at.y);
    Source(cr_, c);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
}

void CairoPainter::RunPath(const TextRun& run, double x, double y) {
    auto* layout = static_cast<PangoLayout*>(const_cast<void*>(run.layout));
    if (!layout) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    Upright at = EnterDevice(x, y); // the path is kept in pixels: it stays where it is added
    cairo_move_to(cr_, at.x, at.y);
    pango_cairo_layout_path(cr_, layout);
    // With the caller's matrix back, a later stroke of these outlines takes its width in the
    // caller's units.
    cairo_set_matrix(cr_, &m);
    other_path_ = true;
}

void CairoPainter::Text(std::string_view text, double x, double y, double size, Color c) {
    if (text.empty() || !(size > 0)) return;
    KeptPath kept(cr_);
    cairo_save(cr_);
    Upright at = EnterDevice(x, y);
    if (!(at.scale > 0)) {
        cairo_restore(cr_);
        return;
    }
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    pango_context_set_language(pango_layout_get_context(layout), language_);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(look::kTextFont);
    // In pixels: 14 units under a scale of 2 ask for 28 x 1024 = 28672, so the glyphs are made at
    // the size they are shown at.
    pango_font_description_set_absolute_size(font, size * at.scale * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    } else {
        gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout, fixed, -1);
        g_free(fixed);
    }
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    double left = at.x - w / 2.0, top = at.y - h / 2.0;
    if (observer_) observer_->OnText(RunOf(layout), left, top, c);
    cairo_move_to(cr_, left, top);
    Source(cr_, c);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    cairo_restore(cr_);
}

double CairoPainter::TextWidth(std::string_view text, double size) {
    if (text.empty() || !(size > 0)) return 0;
    if (measure_) return measure_(text, float(size));
    // Laid out as Text lays it out, at one pixel a unit.
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    pango_context_set_language(pango_layout_get_context(layout), language_);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(look::kTextFont);
    // Unlike in Text, no transform scale is multiplied in, so the width comes back in the caller's
    // units.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return w;
}

} // namespace reef::render
