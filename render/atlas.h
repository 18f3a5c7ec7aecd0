// The atlases that sheets' art is cut from, each decoded once, at its first use.
#pragma once

#include "host/painter.h"
#include "render/backend.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace reef {
struct SheetInfo;
}

namespace reef::render {

class Atlases {
  public:
    Atlases() = default;
    Atlases(const Atlases&) = delete;
    Atlases& operator=(const Atlases&) = delete;

    /// The sheet's atlas, decoded from the bytes its catalogue checked at load (the file is not read
    /// again: it may have changed, or become a pipe, since); a catalogue that kept none is read here, with
    /// the checks of every PNG read. No image (a null handle) when it cannot be decoded, which `warn` (if
    /// set) is told the first time.
    ImageRef Find(const SheetInfo& sheet, const std::function<void(const std::string&)>* warn);

  private:
    std::unordered_map<std::string, Picture> loaded_; // by path; none: failed to load
};

} // namespace reef::render
