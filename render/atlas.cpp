// Decoding the atlases.
#include "render/atlas.h"

#include "host/sheet_catalogue.h"
#include "render/render.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace reef::render {

Atlases::~Atlases() {
    for (auto& [path, surface] : loaded_)
        if (surface) cairo_surface_destroy(surface);
}

cairo_surface_t* Atlases::Find(const SheetInfo& sheet, const std::function<void(const std::string&)>* warn) {
    auto it = loaded_.find(sheet.atlas);
    if (it != loaded_.end()) return it->second;
    Image image;
    std::string error;
    const bool decoded =
        sheet.atlas_png ? DecodePng(*sheet.atlas_png, image, &error) : ReadPng(sheet.atlas, image, &error);
    cairo_surface_t* surface = nullptr;
    if (decoded) {
        // The image keeps the pixels; the surface copies them, so the image may go.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface);
            unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < image.height; ++y)
                std::copy_n(image.pixels.begin() + size_t(y) * size_t(image.width), image.width,
                            reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)));
            cairo_surface_mark_dirty(surface);
        } else {
            error = cairo_status_to_string(cairo_surface_status(surface));
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }
    if (!surface && warn && *warn) (*warn)("atlas " + (sheet.atlas_png ? sheet.atlas + ": " + error : error));
    loaded_.emplace(sheet.atlas, surface);
    return surface;
}

} // namespace reef::render
