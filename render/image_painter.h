// Marks drawn straight onto a finished frame's pixels: the window's inspector, the damage flash and the
// layout findings. The frame itself is never drawn again; these write over a copy of it, through the
// painter and the text layout like the frame.
#pragma once

#include "host/geometry.h"
#include "render/cairo_painter.h"
#include "render/render.h"
#include "render/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <optional>
#include <string_view>

namespace reef::render {

/// A painter over a finished frame's pixels, and the words of its marks laid out for it.
class ImagePainter {
  public:
    /// Paints onto `image`; holds no painter (and is false) when the image holds no whole frame.
    explicit ImagePainter(Image& image) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != size_t(image.width) * size_t(image.height))
            return;
        surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                       image.width * 4);
        cr_ = cairo_create(surface_);
        pen_.emplace(cr_, nullptr);
    }
    ~ImagePainter() {
        if (!cr_) return;
        if (words_) g_object_unref(words_);
        pen_.reset();
        cairo_destroy(cr_);
        cairo_surface_flush(surface_);
        cairo_surface_destroy(surface_);
    }
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    explicit operator bool() const { return cr_ != nullptr; }
    /// What the marks are drawn with, in the image's pixels. Only while the painter is true.
    Painter& pen() { return *pen_; }

    /// `text` laid out for a mark: monospace at 11 points (`pixels_per_point` pixels each), bold when
    /// asked. The run holds until the next call.
    TextRun Words(std::string_view text, double pixels_per_point, bool bold) {
        if (!words_) words_ = pango_cairo_create_layout(cr_);
        PangoFontDescription* font =
            pango_font_description_from_string(bold ? "DejaVu Sans Mono Bold" : "DejaVu Sans Mono");
        pango_font_description_set_absolute_size(font, 11 * pixels_per_point * PANGO_SCALE);
        pango_layout_set_font_description(words_, font);
        pango_font_description_free(font);
        pango_layout_set_text(words_, text.data(), int(text.size()));
        return RunOf(words_);
    }

  private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::optional<CairoPainter> pen_;
    PangoLayout* words_ = nullptr;
};

} // namespace reef::render
