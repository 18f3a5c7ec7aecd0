// Loading the atlases.
#include "render/atlas.h"

#include <cairo.h>

namespace reef::render {

Atlases::~Atlases() {
    for (auto& [path, surface] : loaded_)
        if (surface) cairo_surface_destroy(surface);
}

cairo_surface_t* Atlases::Find(const std::string& path, const std::function<void(const std::string&)>* warn) {
    auto it = loaded_.find(path);
    if (it != loaded_.end()) return it->second;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (warn && *warn)
            (*warn)("atlas " + path + ": " + cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    loaded_.emplace(path, surface);
    return surface;
}

} // namespace reef::render
