// The pictures, and the painter's ways onto them: its own context over a picture, and the blit of the kept
// art.
#include "render/backend.h"

#include "render/damage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace reef::render {

Picture Picture::Over(Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        return {};
    return Picture(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                       image.width * 4));
}

Picture Picture::Blank(int width, int height, bool opaque) {
    return Picture(
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height));
}

Picture Picture::CopyOf(const Image& image, std::string* error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + size_t(y) * size_t(image.width), image.width,
                    reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)));
    cairo_surface_mark_dirty(surface);
    return Picture(surface);
}

Picture::~Picture() {
    if (!surface_) return;
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        Picture gone(std::move(*this));
        surface_ = other.surface_;
        other.surface_ = nullptr;
    }
    return *this;
}

// A picture that could not be had gets a context in error, on which every drawing does nothing.
CairoPainter::CairoPainter(Picture& target, FrameDrawer frame, std::string_view language)
    : CairoPainter(cairo_create(target.surface()), std::move(frame), language) {
    owns_cr_ = true;
}

CairoPainter::~CairoPainter() {
    if (owns_cr_) cairo_destroy(cr_);
}

void CairoPainter::Blit(const Picture& picture, double x, double y, const Damage* damage) {
    if (!picture) return;
    const int w = cairo_image_surface_get_width(picture.surface());
    const int h = cairo_image_surface_get_height(picture.surface());
    cairo_t* cr = cr_;
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_source_surface(cr, picture.surface(), x, y);
    // At whole pixels under no turn the picture is copied pixel for pixel; then, while the changes of a
    // frame are painted, only the damage's part of it is (a full-screen sea would otherwise be copied
    // whole on every frame a fish moves in it).
    const bool plain = m.xy == 0 && m.yx == 0 && m.xx == 1 && m.yy == 1;
    if (plain) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (plain && damage && !damage->whole) {
        const double x0 = x + m.x0, y0 = y + m.y0; // in the target's pixels
        for (const PixelRect& d : damage->rects) {
            const double l = std::max(x0, double(d.x0)), t = std::max(y0, double(d.y0));
            const double r = std::min(x0 + w, double(d.x1)), b = std::min(y0 + h, double(d.y1));
            if (r <= l || b <= t) continue;
            cairo_rectangle(cr, l - m.x0, t - m.y0, r - l, b - t);
            cairo_fill(cr);
        }
    } else {
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

std::string BackendVersion() {
    return std::string("cairo ") + cairo_version_string();
}

} // namespace reef::render
