// The drawing backend as the renderer reaches it: the painter (render/cairo_painter.h) and the pictures it
// draws on and blits. A picture is a target over an Image's pixels (a frame, or a finished frame marked
// over), one of our own drawn once and blitted since (the kept art), or an atlas decoded from a PNG. Cairo
// stays behind this file, the painter's and the text layout's; the rest of the renderer holds pictures and
// hands the painter their ImageRef.
#pragma once

#include "host/painter.h"
#include "render/cairo_painter.h"
#include "render/render.h"

#include <string>
#include <string_view>

namespace reef::render {

class Picture {
  public:
    /// None: a picture that could not be had (false).
    Picture() = default;
    /// Over `image`'s own pixels, drawn on in place: the image must outlive it and keep its size while it
    /// lives. None when the image holds no whole frame.
    static Picture Over(Image& image);
    /// Pixels of its own, `width` x `height`, all zero: transparent, or for an opaque picture (which holds
    /// no alpha, and is copied rather than blended where it is blitted) black.
    static Picture Blank(int width, int height, bool opaque);
    /// A copy of a decoded image's pixels; none when the backend cannot hold them, and why in `error`.
    static Picture CopyOf(const Image& image, std::string* error);

    ~Picture();
    Picture(Picture&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    explicit operator bool() const { return surface_ != nullptr; }
    /// What a painter blits it by; `path` names the file it came from, if any.
    ImageRef Ref(std::string_view path = {}) const { return {surface_, path}; }
    cairo_surface_t* surface() const { return surface_; }

  private:
    explicit Picture(cairo_surface_t* surface) : surface_(surface) {}
    cairo_surface_t* surface_ = nullptr;
};

/// The drawing backend and its version ("cairo 1.18.0"): the first line of what the pictures depend on.
std::string BackendVersion();

} // namespace reef::render
