/*
 * Turns drawing calls given in points, measured from the screen's centre with y upwards, into
 * cairo drawing in pixels from the top left. Each shape starts a fresh path, converts its box,
 * sets its colour and draws at once. Texts share one layout step between drawing and the canvas's
 * own measuring, so both use the same font and language. Pushed clips outlast the call that made
 * them and are counted, so that Reset can unwind those left behind.
 */
#include "render/cairo_canvas.h"

#include "host/languages.h"
#include "render/look.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace reef::render {

namespace {

void Source(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

} // namespace

// The screen's size and language are read once, here: a canvas made before either changes keeps
// the old ones. Pango keeps its language tags for good, so the pointer outlives the temporary
// string and is never freed.
CairoCanvas::CairoCanvas(cairo_t* cr, const UIHost& host, float pixels_per_point, FrameDrawer frame)
    : cr_(cr), ppp_(pixels_per_point), half_w_(host.GetScreenWidth() / 2),
      half_h_(host.GetScreenHeight() / 2), frame_(std::move(frame)),
      language_(pango_language_from_string(std::string(LayoutLanguageOf(host.GetLanguage())).c_str())) {}

void CairoCanvas::FillRect(const Rect& r, Rgba color, float corner_radius) {
    if (r.empty()) return;
    cairo_new_path(cr_); // a text leaves a current point that the path would otherwise start from
    look::RoundedRect(cr_, X(r.x0), Y(r.y1), r.w() * ppp_, r.h() * ppp_, double(corner_radius) * ppp_);
    Source(cr_, color);
    cairo_fill(cr_);
    if (observer_ && color.a == 255) observer_->OnFill(r);
}

void CairoCanvas::StrokeRect(const Rect& r, Rgba color, float width) {
    if (r.empty() || width <= 0) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, X(r.x0), Y(r.y1), r.w() * ppp_, r.h() * ppp_);
    cairo_set_line_width(cr_, width * ppp_);
    Source(cr_, color);
    cairo_stroke(cr_);
}

void CairoCanvas::FillEllipse(const Rect& r, Rgba color) {
    if (r.empty()) return;
    cairo_new_path(cr_);
    // The unit circle is added under a scaled matrix, which is then put back: cairo holds the
    // path's points already transformed, so the ellipse stays as it was added.
    cairo_save(cr_);
    cairo_translate(cr_, X(r.cx()), Y(r.cy()));
    cairo_scale(cr_, r.w() * ppp_ / 2, r.h() * ppp_ / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    Source(cr_, color);
    cairo_fill(cr_);
    // What an ellipse surely covers: the rectangle inscribed in it.
    if (observer_ && color.a == 255)
        observer_->OnFill(Rect::Centered(r.cx(), r.cy(), r.w() * 0.7f, r.h() * 0.7f));
}

PangoLayout* CairoCanvas::Lay(const std::string& text, float size) {
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    pango_context_set_language(pango_layout_get_context(layout), language_);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(look::kTextFont);
    // Absolute sizes are in pixels times PANGO_SCALE: 12 points at 2 pixels a point become 24 x
    // 1024 = 24576.
    pango_font_description_set_absolute_size(font, size * ppp_ * PANGO_SCALE);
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
    return layout;
}

float CairoCanvas::TextWidth(const std::string& text, float size) {
    if (text.empty() || size <= 0) return 0;
    if (measure_) return measure_(text, size);
    PangoLayout* layout = Lay(text, size);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    // Back from whole pixels to points: 45 pixels at 2 a point are 22.5.
    return float(w) / ppp_;
}

void CairoCanvas::Text(Vec2 center, const std::string& text, float size, Rgba color) {
    if (text.empty() || size <= 0) return;
    PangoLayout* layout = Lay(text, size);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    double left = X(center.x) - w / 2.0, top = Y(center.y) - h / 2.0;
    if (observer_) observer_->OnText(layout, left, top, color);
    cairo_move_to(cr_, left, top);
    Source(cr_, color);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
}

void CairoCanvas::Frame(Vec2 center, std::string_view sheet, int frame, float scale) {
    if (frame_ && scale > 0) frame_(sheet, frame, center, scale);
}

// An empty rectangle still takes a level, with a clip that lets nothing through, so that the
// painter's matching PopClip does not end an outer clip instead.
void CairoCanvas::PushClip(const Rect& r) {
    cairo_save(cr_);
    ++clips_;
    if (r.empty())
        cairo_rectangle(cr_, 0, 0, 0, 0);
    else
        cairo_rectangle(cr_, X(r.x0), Y(r.y1), r.w() * ppp_, r.h() * ppp_);
    cairo_clip(cr_);
}

void CairoCanvas::PopClip() {
    if (clips_ == 0) return;
    --clips_;
    cairo_restore(cr_);
}

void CairoCanvas::Reset() {
    while (clips_ > 0) PopClip();
}

} // namespace reef::render
