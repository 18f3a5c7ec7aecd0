// The atlases that sheets' art is cut from, each loaded once, at its first use.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;

namespace reef::render {

class Atlases {
  public:
    Atlases() = default;
    ~Atlases();
    Atlases(const Atlases&) = delete;
    Atlases& operator=(const Atlases&) = delete;

    /// The atlas at `path`; nullptr when it cannot be loaded, which `warn` (if set) is told the first time.
    cairo_surface_t* Find(const std::string& path, const std::function<void(const std::string&)>* warn);

  private:
    std::unordered_map<std::string, cairo_surface_t*> loaded_; // nullptr: failed to load
};

} // namespace reef::render
