// The glyph atlas the page draws its icons from: every emoji glyph of the catalogue drawn by the native
// renderer at 1, 2 and 3 pixels a point (web/assets.cpp), so that a phone shows the icons the tour shows.
// Its list says where each glyph lies in the atlas of each scale; the page loads the atlases its pixel ratio
// needs and says which it has.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace reef::web {

inline constexpr int kAtlasScales = 3; // 1x, 2x and 3x

struct AtlasGlyph {
    int scale = 1;
    float x = 0, y = 0, w = 0, h = 0;                 // its pixels in the atlas
    float ink_x = 0, ink_y = 0, ink_w = 0, ink_h = 0; // its ink, from (x, y)
};

/// Where a glyph is drawn to fit its ink in a box, centred on its ink: the atlas's pixels (x, y, w, h)
/// scaled onto these.
struct Placement {
    float x = 0, y = 0, w = 0, h = 0;
};
Placement Place(const AtlasGlyph& g, float box_x, float box_y, float box_w, float box_h);

class GlyphAtlas {
  public:
    /// Reads the atlas's list: a line a glyph and scale, `scale x y w h ink_x ink_y ink_w ink_h text`, tab
    /// separated. A malformed line answers false with an error naming `file` and the line, and changes
    /// nothing.
    bool Parse(std::string_view text, const std::string& file, std::string* error);
    /// The glyph `text` to fit its ink in `w` x `h` pixels, from the atlases loaded (bit s - 1 of `loaded`
    /// for scale s): the smallest whose ink is at least that large, else the largest. Nothing when the atlas
    /// lacks the glyph or none of its scales is loaded.
    const AtlasGlyph* Find(std::string_view text, float w, float h, unsigned loaded) const;
    bool empty() const { return glyphs_.empty(); }

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Scales = std::array<std::optional<AtlasGlyph>, kAtlasScales>;
    std::unordered_map<std::string, Scales, NameHash, std::equal_to<>> glyphs_;
};

} // namespace reef::web
