// Marks drawn straight onto a finished frame's pixels: the window's inspector, the damage flash and the
// layout findings. The frame itself is never drawn again; these write over a copy of it, through the
// painter and the text layout like the frame.
#pragma once

#include "host/geometry.h"
#include "render/backend.h"
#include "render/render.h"
#include "render/text_layout.h"

#include <optional>
#include <string_view>

namespace reef::render {

/// A painter over a finished frame's pixels, and the words of its marks laid out for it.
class ImagePainter {
  public:
    /// Paints onto `image`; holds no painter (and is false) when the image holds no whole frame.
    explicit ImagePainter(Image& image) : target_(Picture::Over(image)) {
        if (!target_) return;
        pen_.emplace(target_, nullptr);
        words_.emplace(*pen_);
    }
    ImagePainter(const ImagePainter&) = delete;
    ImagePainter& operator=(const ImagePainter&) = delete;

    explicit operator bool() const { return pen_.has_value(); }
    /// What the marks are drawn with, in the image's pixels. Only while the painter is true.
    Painter& pen() { return *pen_; }

    /// `text` laid out for a mark: monospace at 11 points (`pixels_per_point` pixels each), bold when
    /// asked. The run holds until the next call. Only while the painter is true.
    TextRun Words(std::string_view text, double pixels_per_point, bool bold) {
        return words_->Lay(text, pixels_per_point, bold);
    }

  private:
    // Let go in the reverse order: the words, the painter, then the picture.
    Picture target_;
    std::optional<CairoPainter> pen_;
    std::optional<MarkWords> words_;
};

} // namespace reef::render
