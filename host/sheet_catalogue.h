// The sheet catalogue: for every image and animation sheet the panels name, the size of each frame in
// points and a colour for its placeholder art. A sheet may instead name a PNG atlas, with a source rectangle
// per frame, and the renderer then draws the real art.
//
// Format, one entry a line, words separated by blanks, `#` at the start of a line for comments:
//   frame SHEET INDEX W H #RRGGBB [SX SY] [ROLE [GLYPH]]   a frame; SX SY: its top-left pixel in the atlas
//   anim  SHEET FRAMES FPS W H #RRGGBB [ROLE [GLYPH]]      an animation sheet: every frame W x H, at FPS
//   atlas SHEET FILE.png                    the sheet's frames come from that PNG (path relative to the file,
//                                           lying in the data folder)
// ROLE says what the frame is, and so how its placeholder art is drawn: background, sea, panel, button,
// icon, gauge, badge, title, ring, bubble, art, dialog, card, plate or disabled. GLYPH, the rest of the line,
// is drawn on the piece: an emoji for an icon, a badge or a button (joiners and variation selectors
// included), the name written on a title picture; a dialog's GLYPH says where its parts lie (DialogLayout). A
// line without a role stays valid and is drawn as a plain box. A frame that the catalogue lacks is drawn at
// 64 x 64. An atlas is at most kMaxAtlasSide pixels a side and its file at most kMaxAtlasFile bytes.
#pragma once

#include "host/string_table.h"
#include <cstdint>
#include <functional>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace reef {

/// What a frame is on the screen; the rasteriser draws each its own way.
enum class Role : uint8_t {
    None,       // not said: a plain box
    Background, // what a panel lies on: opaque, it covers what lies beneath
    Sea,        // a background of open water
    Panel,      // a box that holds content: a soft border
    Button,     // raised, with a gradient and a shadow; pressed while a touch holds it
    Icon,       // a picture of a thing: its glyph alone
    Gauge,      // a track and a fill
    Badge,      // round
    Title,      // a name written large: a title picture, a logo
    Ring,       // round and open in the middle: it marks what lies inside it
    Bubble,     // a speech bubble over the left half of its picture, the rest of it clear
    Art,        // a picture of our own drawn in vectors, named by its glyph: a creature, an object, the sea
    Dialog,     // a popup's frame: a rim, a face and, where its words say, a title plate, a card and a tail
    Card,       // a box of text inside a popup, as a dialog draws its card
    Plate,      // a popup's title plate, as a dialog draws it, its glyph written on it
    Disabled,   // a control that cannot be used now: a grey face, its glyph dimmed
};
inline constexpr int kRoleCount = 16;
/// The role's word in the catalogue ("" for None), and back; an unknown word answers nothing.
std::string_view RoleName(Role role);
std::optional<Role> RoleNamed(std::string_view word);
/// Every role's word, for a message: "background, sea, ..., card or plate".
std::string RoleWords();

/// Where a dialog's parts lie, read from its glyph's words, each part at most once and in any order:
///   plate X Y W H    the title plate: its centre and size, in points from the frame's centre, y up (the
///                    panels' own coordinates, so the plate lies where the panel puts its title)
///   card X Y W H     the inner card that the popup's texts lie on, likewise
///   tail X H         the frame's lowest H points are left clear but for a tail pointing down at X
///   picture GLYPH    the rest of the words, drawn in the middle of the face (an emoji)
struct DialogLayout {
    struct Area {
        float x = 0, y = 0, w = 0, h = 0;
        bool shown = false;
    };
    Area plate, card;
    float tail_x = 0, tail_h = 0; // tail_h 0: no tail
    std::string_view picture;     // a view into the words read
};
/// Reads a dialog's words; nothing, with `problem` saying what is wrong, when they are malformed.
std::optional<DialogLayout> ReadDialogLayout(std::string_view words, std::string* problem = nullptr);
/// The largest atlas, in pixels a side: as large as the largest image a renderer makes.
inline constexpr uint32_t kMaxAtlasSide = 8192;
/// The largest atlas file: 64 MB.
inline constexpr size_t kMaxAtlasFile = size_t(64) << 20;

/// What is wrong with the first bytes of a file that should be a PNG ("is no PNG ..."), or nothing.
std::string SignatureProblem(std::string_view start);
/// What is wrong with a PNG file's bytes, read without decoding its pixels: cut short, a chunk failing its
/// check, no header first, a size of more than kMaxAtlasSide a side, no image data; or nothing, with the
/// size it states. Each answer reads after the file's name ("is cut short").
std::string PngProblem(std::string_view bytes, uint32_t& width, uint32_t& height);
/// The string ids a glyph names: each word `@ID` of it ("@20901", "🛒 @20901") stands for the text of that
/// id in the host's language.
std::vector<int> GlyphStringIds(std::string_view glyph);
/// The glyph as it is drawn: each `@ID` word replaced by its text in `strings` (kept as it is when the
/// table lacks it).
std::string GlyphText(std::string_view glyph, const StringTable& strings);

struct FrameInfo {
    float w = 64, h = 64;
    uint32_t color = 0x808080; // 0xRRGGBB
    int sx = -1, sy = -1;      // source pixel in the atlas, -1 when none
    bool known = false;
    Role role = Role::None;
    std::string glyph; // drawn on the piece; empty when none
};

struct SheetInfo {
    std::string atlas; // PNG path, empty when the sheet has placeholder art
    /// The atlas file's bytes as CheckAtlases read and checked them: what the renderer decodes, so that
    /// the file changing (or becoming a pipe) after the check changes nothing drawn.
    std::shared_ptr<const std::string> atlas_png;
    int frames = 0;       // animation sheets: frame count
    float fps = 0;        // animation sheets: frames per second (0: not an animation)
    FrameInfo anim_frame; // animation sheets: every frame's size and colour
    std::map<int, FrameInfo> frame;
};

class SheetCatalogue {
  public:
    /// Sheets by name, found by any string view without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    using Sheets = std::unordered_map<std::string, SheetInfo, NameHash, std::equal_to<>>;

    /// Parses one catalogue file's text; entries add to those already held. A malformed line or an entry
    /// defined twice answers false with an error naming `file` and the line.
    bool Parse(std::string_view text, const std::string& file, std::string* error);
    /// Loads one file, or every `*.tsv` file of a folder in name order.
    bool Load(const std::string& path, std::string* error);
    /// Checks that every frame and animation says what it is: false with an error naming the file and line
    /// of the first (in file order) that has no role.
    bool CheckRoles(std::string* error) const;
    /// Calls `f(glyph, where)` for every glyph named, with the "file:line" of its entry, in file order.
    template <class F> void ForEachGlyph(F&& f) const {
        for (const auto& [where, glyph] : glyphs_) f(glyph, where);
    }
    /// The folder that every atlas must lie in, given as a path relative to its catalogue file; until it is
    /// set, each catalogue file's own folder.
    void SetDataFolder(std::string folder) { data_folder_ = std::move(folder); }

    /// Decodes an atlas's bytes; answers what is wrong with them, or nothing.
    using Decoder = std::function<std::string(std::string_view png)>;
    /// Checks every atlas named: the file is a whole PNG within the bounds, `decode` (when given) can decode
    /// it, and every frame placed in it lies inside it. False with an error naming the catalogue file and
    /// line of the atlas or frame at fault. Keeps the bytes checked in each sheet's `atlas_png`.
    bool CheckAtlases(std::string* error, const Decoder& decode = nullptr);

    const SheetInfo* Find(std::string_view sheet) const;
    /// The frame's size and colour; an unknown frame answers the 64 x 64 default with `known` false.
    FrameInfo Frame(std::string_view sheet, int frame) const;
    /// The frame an image or an animation shows now, and what is known of it: an animation playing for
    /// `seconds` steps through its sheet's frames from `frame` (one not playing rests on its last); a frame
    /// of an atlas sheet with no entry of its own lies one frame's width along per step.
    struct Shown {
        int frame = 0;
        FrameInfo info;
    };
    Shown FrameShown(std::string_view sheet, int frame, bool animated, bool playing, float seconds) const;
    const Sheets& sheets() const { return sheets_; }

  private:
    void Remember(const std::string& where, const std::string& key, const FrameInfo& info);

    Sheets sheets_;
    std::unordered_map<std::string, std::string> where_; // "sheet/frame" -> "file:line" of its definition
    std::vector<std::pair<std::string, std::string>> unroled_; // "file:line", "sheet/frame" without a role
    std::vector<std::pair<std::string, std::string>> glyphs_;  // "file:line", glyph
    std::string data_folder_;
};

} // namespace reef
