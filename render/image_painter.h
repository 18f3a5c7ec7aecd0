// Marks drawn straight onto a finished frame's pixels: the window's inspector, the damage flash and the
// layout findings. The frame itself is never drawn again; these write over a copy of it.
#pragma once

#include "host/geometry.h"
#include "render/render.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace reef::render {

class ImagePainter {
  public:
    /// Paints onto `image`; holds no cairo context (and is false) when the image holds no whole frame.
    explicit ImagePainter(Image& image) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != size_t(image.width) * size_t(image.height))
            return;
        surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                       image.width * 4);
        cr_ = cairo_create(surface_);
    }
    ~ImagePainter() {
        if (!cr_) return;
        cairo_destroy(cr_);
        cairo_surface_flush(surface_);
        cairo_surface_destroy(surface_);
    }
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    explicit operator bool() const { return cr_ != nullptr; }
    cairo_t* cr() const { return cr_; }

    /// A layout for the marks' words: monospace at 11 points, bold when asked. The caller unrefs it.
    PangoLayout* MarkLayout(double pixels_per_point, bool bold) const {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        PangoFontDescription* font =
            pango_font_description_from_string(bold ? "DejaVu Sans Mono Bold" : "DejaVu Sans Mono");
        pango_font_description_set_absolute_size(font, 11 * pixels_per_point * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        return layout;
    }

  private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

} // namespace reef::render
