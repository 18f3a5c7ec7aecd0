// The sheet catalogue: for every image and animation sheet the panels name, the size of each frame in
// points and a colour for its placeholder art. A sheet may instead name a PNG atlas, with a source rectangle
// per frame, and the renderer then draws the real art.
//
// Format, one entry a line, words separated by blanks, `#` at the start of a line for comments:
//   frame SHEET INDEX W H #RRGGBB [SX SY]   a frame; SX SY: its top-left pixel in the atlas
//   anim  SHEET FRAMES FPS W H #RRGGBB      an animation sheet: every frame W x H, played at FPS
//   atlas SHEET FILE.png                    the sheet's frames come from that PNG (path relative to the file,
//                                           lying in the data folder)
// A frame that the catalogue lacks is drawn at 64 x 64. An atlas is at most kMaxAtlasSide pixels a side and
// its file at most kMaxAtlasFile bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace reef {

/// The largest atlas, in pixels a side: as large as the largest image a renderer makes.
inline constexpr uint32_t kMaxAtlasSide = 8192;
/// The largest atlas file: 64 MB.
inline constexpr size_t kMaxAtlasFile = size_t(64) << 20;

struct FrameInfo {
    float w = 64, h = 64;
    uint32_t color = 0x808080; // 0xRRGGBB
    int sx = -1, sy = -1;      // source pixel in the atlas, -1 when none
    bool known = false;
};

struct SheetInfo {
    std::string atlas;    // PNG path, empty when the sheet has placeholder art
    int frames = 0;       // animation sheets: frame count
    float fps = 0;        // animation sheets: frames per second (0: not an animation)
    FrameInfo anim_frame; // animation sheets: every frame's size and colour
    std::map<int, FrameInfo> frame;
};

class SheetCatalogue {
  public:
    /// Parses one catalogue file's text; entries add to those already held. A malformed line or an entry
    /// defined twice answers false with an error naming `file` and the line.
    bool Parse(std::string_view text, const std::string& file, std::string* error);
    /// Loads one file, or every `*.tsv` file of a folder in name order.
    bool Load(const std::string& path, std::string* error);
    /// The folder that every atlas must lie in, given as a path relative to its catalogue file; until it is
    /// set, each catalogue file's own folder.
    void SetDataFolder(std::string folder) { data_folder_ = std::move(folder); }

    /// Decodes an atlas's bytes; answers what is wrong with them, or nothing.
    using Decoder = std::function<std::string(std::string_view png)>;
    /// Checks every atlas named: the file is a whole PNG within the bounds, `decode` (when given) can decode
    /// it, and every frame placed in it lies inside it. False with an error naming the catalogue file and
    /// line of the atlas or frame at fault.
    bool CheckAtlases(std::string* error, const Decoder& decode = nullptr) const;

    const SheetInfo* Find(std::string_view sheet) const;
    /// The frame's size and colour; an unknown frame answers the 64 x 64 default with `known` false.
    FrameInfo Frame(std::string_view sheet, int frame) const;
    const std::unordered_map<std::string, SheetInfo>& sheets() const { return sheets_; }

  private:
    std::unordered_map<std::string, SheetInfo> sheets_;
    std::unordered_map<std::string, std::string> where_; // "sheet/frame" -> "file:line" of its definition
    std::string data_folder_;
};

} // namespace reef
