/*
 * Reads text catalogues that describe image sheets (frame sizes, colours, roles, glyph words,
 * animations, atlas files) and answers what to draw for a sheet and frame number. Load picks the
 * files and hands each to Parse, which checks every entry and merges it into sheets_, noting in
 * where_ which file and line it came from. CheckRoles and CheckAtlases are separate passes for
 * after loading: the first uses the roleless entries noted while parsing, the second opens the
 * atlas files, keeps their bytes and uses where_ to point its errors at the catalogue line. Find,
 * Frame and FrameShown then only look things up.
 */
#include "host/sheet_catalogue.h"

#include "host/text_file.h"

#include "compat/charconv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace reef {

namespace {

// Splits on spaces and tabs, runs of them counting as one. The words are views into `line`, so
// they live no longer than its text; Look and ReadDialogLayout rely on this to turn a word's
// address back into an offset in the line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "12x" fails although from_chars reads its 12. A leading '+'
// fails too, and for a floating type "inf" and "nan" pass, so callers check that the value is
// finite.
template <class T> bool Number(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// Takes exactly '#' and six hex digits, red in the highest byte: "#FF8000" gives 0xFF8000. `out`
// is written only on success.
bool Colour(std::string_view word, uint32_t& out) {
    if (word.size() != 7 || word[0] != '#') return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(word.data() + 1, word.data() + 7, value, 16);
    if (ec != std::errc() || end != word.data() + 7) return false;
    out = value;
    return true;
}

// The CRC-32 that PNG chunks carry. The table is built once, at the first call; each entry is the
// effect of one byte, so the loop below handles a byte per step instead of a bit.
uint32_t Crc32(const unsigned char* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more shifted by
// 24 would not fit.
uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Indexed by the value of Role, so the order here must follow the enum. The empty name at 0 is
// Role::None.
constexpr std::string_view kRoleNames[kRoleCount] = {
    "",      "background", "sea",    "panel", "button", "icon", "gauge", "badge",
    "title", "ring",       "bubble", "art",   "dialog", "card", "plate", "disabled"};

// The look words of an entry from `next` on: an optional role, then the glyph, the rest of the line.
// Answers what is wrong with them, or nothing.
std::string Look(std::string_view line, const std::vector<std::string_view>& words, size_t next,
                 FrameInfo& info) {
    // An entry without a role is accepted here; Remember notes it, and only CheckRoles turns it
    // into an error.
    if (next >= words.size()) return "";
    std::optional<Role> role = RoleNamed(words[next]);
    if (!role || *role == Role::None)
        return "unknown role '" + std::string(words[next]) + "' (" + RoleWords() + ")";
    // The glyph is cut from the line itself rather than joined from the words, so the spacing
    // inside it survives. In "button Buy  now" the glyph is "Buy  now", both spaces kept; only
    // blanks and a carriage return at the end are dropped.
    info.role = *role;
    if (next + 1 < words.size()) {
        std::string_view rest = line.substr(size_t(words[next + 1].data() - line.data()));
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.remove_suffix(1);
        info.glyph = std::string(rest);
    }
    // A dialog's glyph is a small layout language, so it is read once here just to find mistakes
    // while the line number is still at hand; the layout itself is thrown away.
    std::string problem;
    if (info.role == Role::Dialog && !ReadDialogLayout(info.glyph, &problem)) return problem;
    return "";
}

// What keeps `file`, named in a catalogue file of `folder`, from lying in `data` (empty: `folder`), or
// nothing. Only the names are compared, after they are made normal.
std::string OutsideProblem(const std::string& folder, const std::string& data, std::string_view file) {
    namespace fs = std::filesystem;
    // For example, with folder "data/sheets" and data "data", "../art/a.png" becomes
    // "data/art/a.png", which is "art/a.png" seen from data and passes. With data empty it is
    // compared with "data/sheets" instead, comes out as "../art/a.png" and is refused.
    const fs::path name(file);
    if (name.has_root_path()) return "must be a path relative to its catalogue file";
    // The folder of a bare file name is empty, and an empty path is no base to compare with; "."
    // stands for it.
    auto normal = [](const fs::path& p) { return (p.empty() ? fs::path(".") : p).lexically_normal(); };
    const fs::path inside =
        normal(fs::path(folder) / name).lexically_relative(normal(data.empty() ? folder : data));
    // An empty result means that the two paths cannot be related by name, for instance one
    // absolute and the other not; "." would be the folder itself, which is no file.
    if (inside.empty() || *inside.begin() == ".." || inside == ".") return "lies outside the data folder";
    return {};
}

} // namespace

// What is wrong with the first bytes of a PNG file, or nothing.
std::string SignatureProblem(std::string_view start) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Works on the first 8 bytes alone as well as on a whole file, which lets CheckAtlases call it
    // before reading the rest.
    if (start.empty()) return "is empty";
    if (start.size() < 8 || std::memcmp(start.data(), kSignature, 8) != 0) return "is not a PNG file";
    return {};
}

// What is wrong with a PNG file's bytes, or nothing, with its size in pixels. A PNG is its signature, then
// chunks (length, type, data, check): the header first, image data, and the end chunk last.
std::string PngProblem(std::string_view bytes, uint32_t& width, uint32_t& height) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::string problem = SignatureProblem(bytes); !problem.empty()) return problem;
    // `pos` stays within the bytes: the signature check guarantees 8 of them, and each step
    // forward has been checked against what is left. The subtractions below therefore cannot wrap.
    size_t pos = 8;
    bool header = false, data = false;
    for (;;) {
        // 12 bytes is the least a chunk takes: length, type and check, 4 each, with no data.
        if (bytes.size() - pos < 12) return "is cut short";
        // The length comes from the file and may be huge, so it is compared with the room left
        // instead of being added to `pos`.
        const uint32_t length = BigEndian32(p + pos);
        if (length > bytes.size() - pos - 12) return "is cut short";
        const unsigned char* type = p + pos + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        // The check covers the type and the data but not the length, hence the 4 added. It is
        // stored right after the data.
        if (Crc32(type, size_t(length) + 4) != BigEndian32(type + 4 + length))
            return "is damaged (its " + name + " chunk fails its check)";
        if (!header) {
            if (name != "IHDR" || length != 13) return "is damaged (it does not start with its header)";
            width = BigEndian32(type + 4);
            height = BigEndian32(type + 8);
            if (width == 0 || height == 0 || width > kMaxAtlasSide || height > kMaxAtlasSide)
                return "has a size out of range (" + std::to_string(width) + " x " + std::to_string(height) +
                       ")";
            header = true;
        }
        // Only the presence of image data is noted; the pixels are left to the decoder given to
        // CheckAtlases.
        data |= name == "IDAT";
        if (name == "IEND") return data ? "" : "holds no image data";
        // The header chunk takes 12 + 13 bytes, so the second chunk starts at 8 + 25 = 33.
        pos += 12 + size_t(length);
    }
}

std::string_view RoleName(Role role) {
    // A value beyond the table is held to its last name rather than read out of bounds.
    return kRoleNames[std::min<size_t>(size_t(role), kRoleCount - 1)];
}

// The list for error messages, "background, sea, ... plate or disabled". It starts at 1 to leave
// out the empty name of Role::None.
std::string RoleWords() {
    std::string words;
    for (int i = 1; i < kRoleCount; ++i)
        words += std::string(i == 1 ? "" : i + 1 < kRoleCount ? ", " : " or ") + std::string(kRoleNames[i]);
    return words;
}

// Reads parts in any order, such as "plate 0 0 200 100 tail 40 16 picture @7 ok", each at most
// once. An empty glyph is valid and gives a layout with no part set. `problem` may be null and is
// written only on failure.
std::optional<DialogLayout> ReadDialogLayout(std::string_view glyph, std::string* problem) {
    auto fail = [&](const std::string& what) -> std::optional<DialogLayout> {
        if (problem) *problem = "a dialog's words: " + what;
        return std::nullopt;
    };
    const std::vector<std::string_view> words = Words(glyph);
    DialogLayout layout;
    bool tail = false;
    for (size_t i = 0; i < words.size();) {
        const std::string_view part = words[i++];
        // Reads one number per pointer and moves `i` past each, so the outer loop resumes at the
        // next part's name. Running out of words fails the same way as a bad number.
        auto numbers = [&](std::initializer_list<float*> out) {
            for (float* f : out) {
                if (i >= words.size() || !Number(words[i], *f) || !std::isfinite(*f)) return false;
                ++i;
            }
            return true;
        };
        if (part == "plate" || part == "card") {
            DialogLayout::Area& a = part == "plate" ? layout.plate : layout.card;
            if (a.shown) return fail(std::string(part) + " is given twice");
            if (!numbers({&a.x, &a.y, &a.w, &a.h}) || a.w <= 0 || a.h <= 0)
                return fail(std::string(part) + " takes X Y W H, a width and a height above 0");
            a.shown = true;
        } else if (part == "tail") {
            if (tail) return fail("tail is given twice");
            if (!numbers({&layout.tail_x, &layout.tail_h}) || layout.tail_h <= 0)
                return fail("tail takes X H, a height above 0");
            tail = true;
        } else if (part == "picture") {
            if (i >= words.size()) return fail("picture takes a glyph");
            // The picture takes everything to the end of the glyph, spaces and all, so it has to
            // come last: a "tail" after it would be part of the picture.
            layout.picture = glyph.substr(size_t(words[i].data() - glyph.data()));
            break;
        } else {
            return fail("unknown part '" + std::string(part) + "' (plate, card, tail or picture)");
        }
    }
    return layout;
}

// An empty word matches the empty name and answers Role::None, which is not the same as nothing;
// Look refuses both.
std::optional<Role> RoleNamed(std::string_view word) {
    for (int i = 0; i < kRoleCount; ++i)
        if (kRoleNames[i] == word) return Role(i);
    return std::nullopt;
}

// Called once for each new frame or animation. The lists keep the order of loading, so CheckRoles
// reports the first roleless entry met.
void SheetCatalogue::Remember(const std::string& where, const std::string& key, const FrameInfo& info) {
    if (info.role == Role::None) unroled_.emplace_back(where, key);
    if (!info.glyph.empty()) glyphs_.emplace_back(where, info.glyph);
}

bool SheetCatalogue::CheckRoles(std::string* error) const {
    if (unroled_.empty()) return true;
    const auto& [where, key] = unroled_.front();
    if (error) *error = where + ": " + key + " has no role (" + RoleWords() + ")";
    return false;
}

// Stops at the first fault; the sheets before it in name order already hold their atlas bytes by
// then. Sheets without an atlas are passed over.
bool SheetCatalogue::CheckAtlases(std::string* error, const Decoder& decode) {
    auto fail = [&](const std::string& where, const std::string& what) {
        if (error) *error = where + ": " + what;
        return false;
    };
    auto where = [&](const std::string& key) {
        auto it = where_.find(key);
        return it == where_.end() ? std::string("sheet catalogue") : it->second;
    };
    std::vector<std::string> names;
    for (const auto& [name, sheet] : sheets_)
        if (!sheet.atlas.empty()) names.push_back(name);
    std::sort(names.begin(), names.end()); // the first fault in a stable order
    for (const std::string& name : names) {
        SheetInfo& sheet = sheets_.at(name);
        const std::string at = where(name + "/atlas");
        // The signature first, so that some other large file is not read whole to learn it is no PNG.
        std::string read_error;
        auto start = ReadFileStart(sheet.atlas, 8, &read_error);
        // The messages here name the atlas themselves, so as many characters as its path and a ":
        // " take are cut from the front of the read error: 7 for "a.png". The min keeps substr
        // from throwing on a shorter message.
        auto why = [&] { return read_error.substr(std::min(read_error.size(), sheet.atlas.size() + 2)); };
        if (!start) return fail(at, "atlas " + sheet.atlas + " " + why());
        if (std::string problem = SignatureProblem(*start); !problem.empty())
            return fail(at, "atlas " + sheet.atlas + " " + problem);
        auto bytes = ReadWholeFile(sheet.atlas, &read_error, kMaxAtlasFile);
        if (!bytes) return fail(at, "atlas " + sheet.atlas + " " + why());
        uint32_t w = 0, h = 0;
        if (std::string problem = PngProblem(*bytes, w, h); !problem.empty())
            return fail(at, "atlas " + sheet.atlas + " " + problem);
        // The decoder is optional; without one, only the structure and the checks of the chunks
        // are tested.
        if (decode)
            if (std::string problem = decode(*bytes); !problem.empty())
                return fail(at, "atlas " + sheet.atlas + " " + problem);
        // The last use of `bytes`, which the move empties; the size is already in w and h. Sharing
        // the string lets others hold the file's bytes without copying them.
        sheet.atlas_png = std::make_shared<const std::string>(std::move(*bytes));
        const std::string size =
            " lies outside its atlas (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        for (const auto& [index, frame] : sheet.frame) {
            // Parse refuses a negative position, so a negative one here means that the entry gave
            // none and there is nothing to compare. A frame may end exactly at the atlas's edge.
            if (frame.sx < 0 || frame.sy < 0) continue;
            if (float(frame.sx) + frame.w > float(w) || float(frame.sy) + frame.h > float(h))
                return fail(where(name + "/" + std::to_string(index)),
                            "frame " + name + "/" + std::to_string(index) + size);
        }
        // Animation frames that the catalogue does not place lie side by side from the atlas's corner.
        if (sheet.fps > 0 && sheet.frame.empty() &&
            (float(sheet.frames) * sheet.anim_frame.w > float(w) || sheet.anim_frame.h > float(h)))
            return fail(where(name + "/anim"), "animation " + name + size);
    }
    return true;
}

// Adds to what earlier calls read, which is how Load merges a folder's files. `file` is used both
// in messages and as the base of atlas paths. `error` may be null; the message is gathered in
// `failure`, whose emptiness decides the result.
bool SheetCatalogue::Parse(std::string_view text, const std::string& file, std::string* error) {
    std::string failure;
    std::string folder = std::filesystem::path(file).parent_path().string();
    auto fail = [&](size_t line, const std::string& what) {
        failure = file + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    // Finite is tested apart because "inf" reads as a number. The upper limit also bounds the
    // strip positions that FrameShown computes.
    auto size_ok = [](float w, float h) {
        return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && w <= 10000 && h <= 10000;
    };
    size_t entries = 0;
    // A file cut short most often ends inside a line: its last line has no line end.
    const char* cut = text.empty() || text.back() == '\n' ? nullptr : text.data() + (text.rfind('\n') + 1);
    // Each line's result goes back to ForEachLine: true for a line accepted or skipped, false
    // through `fail`. When the text has no line end at all, rfind gives npos, npos + 1 wraps to 0,
    // and the whole text counts as the unfinished last line.
    ForEachLine(text, [&](size_t number, std::string_view line) {
        if (line.data() == cut)
            return fail(number, "the last line has no line end; the file may be cut short");
        if (std::string problem = LineProblem(line); !problem.empty()) return fail(number, problem);
        auto words = Words(line);
        // Blank lines and comments are skipped before `entries` is counted, so a file made only of
        // them is reported as holding no entries.
        if (words.empty() || words[0].front() == '#') return true;
        std::string here = file + ":" + std::to_string(number);
        std::string_view what = words[0];
        ++entries;
        if (what == "frame") {
            if (words.size() < 6)
                return fail(number, "expected: frame SHEET INDEX W H #RRGGBB [SX SY] [ROLE [GLYPH]]");
            FrameInfo info;
            int index = 0;
            info.known = true;
            if (!Number(words[2], index) || index < 0)
                return fail(number, "bad frame index '" + std::string(words[2]) + "'");
            if (!Number(words[3], info.w) || !Number(words[4], info.h) || !size_ok(info.w, info.h))
                return fail(number, "bad size '" + std::string(words[3]) + " " + std::string(words[4]) + "'");
            if (!Colour(words[5], info.color))
                return fail(number, "bad colour '" + std::string(words[5]) + "'");
            size_t next = 6;
            // An atlas position starts with a digit (or a sign); a role with a letter.
            if (words.size() > 6 && (std::isdigit(static_cast<unsigned char>(words[6][0])) ||
                                     words[6][0] == '-' || words[6][0] == '+')) {
                if (words.size() < 8)
                    return fail(number, "expected: frame SHEET INDEX W H #RRGGBB [SX SY] [ROLE [GLYPH]]");
                if (!Number(words[6], info.sx) || !Number(words[7], info.sy) || info.sx < 0 || info.sy < 0)
                    return fail(number, "bad atlas position '" + std::string(words[6]) + " " +
                                            std::string(words[7]) + "'");
                next = 8;
            }
            if (std::string problem = Look(line, words, next, info); !problem.empty())
                return fail(number, problem);
            std::string key = std::string(words[1]) + "/" + std::string(words[2]);
            SheetInfo& sheet = sheets_[std::string(words[1])];
            auto found = sheet.frame.find(index);
            if (found != sheet.frame.end()) {
                const FrameInfo& old = found->second;
                // A repeat from another file must agree in every one of these values, and then the
                // first definition and its place are kept. Within one file even an identical
                // repeat is refused: rfind from position 0 tests whether the recorded place starts
                // with this file's name.
                bool same = old.w == info.w && old.h == info.h && old.color == info.color &&
                            old.sx == info.sx && old.sy == info.sy && old.role == info.role &&
                            old.glyph == info.glyph;
                // The same frame may be described again in another file, with the same numbers.
                if (!same || where_[key].rfind(file + ":", 0) == 0)
                    return fail(number, "frame " + key + " already defined at " + where_[key]);
                return true;
            }
            // Remember has to come before the move below, which takes the glyph out of `info`.
            Remember(here, key, info);
            sheet.frame.emplace(index, std::move(info));
            where_[key] = here;
            return true;
        }
        if (what == "anim") {
            if (words.size() < 7)
                return fail(number, "expected: anim SHEET FRAMES FPS W H #RRGGBB [ROLE [GLYPH]]");
            SheetInfo& sheet = sheets_[std::string(words[1])];
            std::string key = std::string(words[1]) + "/anim";
            // A positive fps marks a sheet whose animation is already defined. Unlike a frame, an
            // animation may not be repeated, not even with the same values in another file.
            if (sheet.fps > 0)
                return fail(number,
                            "animation " + std::string(words[1]) + " already defined at " + where_[key]);
            FrameInfo info;
            info.known = true;
            if (!Number(words[2], sheet.frames) || sheet.frames <= 0 || sheet.frames > 10000)
                return fail(number, "bad frame count '" + std::string(words[2]) + "'");
            if (!Number(words[3], sheet.fps) || !(sheet.fps > 0 && sheet.fps <= 1000))
                return fail(number, "bad frames per second '" + std::string(words[3]) + "'");
            if (!Number(words[4], info.w) || !Number(words[5], info.h) || !size_ok(info.w, info.h))
                return fail(number, "bad size '" + std::string(words[4]) + " " + std::string(words[5]) + "'");
            if (!Colour(words[6], info.color))
                return fail(number, "bad colour '" + std::string(words[6]) + "'");
            if (std::string problem = Look(line, words, 7, info); !problem.empty())
                return fail(number, problem);
            Remember(here, key, info);
            sheet.anim_frame = std::move(info);
            where_[key] = here;
            return true;
        }
        if (what == "atlas") {
            if (words.size() != 3) return fail(number, "expected: atlas SHEET FILE.png");
            // The word is checked before it is joined to the folder. Since words end at blanks, an
            // atlas file name cannot contain any.
            if (std::string problem = OutsideProblem(folder, data_folder_, words[2]); !problem.empty())
                return fail(number, "atlas '" + std::string(words[2]) + "' " + problem);
            SheetInfo& sheet = sheets_[std::string(words[1])];
            // Repeating the same atlas is allowed, and the first place is kept for messages. The
            // paths are compared as text, so "a.png" and "./a.png" count as two different atlases.
            std::string path = (std::filesystem::path(folder) / std::string(words[2])).string();
            if (!sheet.atlas.empty() && sheet.atlas != path)
                return fail(number, "sheet " + std::string(words[1]) + " already has an atlas");
            if (sheet.atlas.empty()) where_[std::string(words[1]) + "/atlas"] = here;
            sheet.atlas = path;
            return true;
        }
        return fail(number, "unknown entry '" + std::string(what) + "' (frame, anim or atlas)");
    });
    // A file cut to nothing holds no entry at all.
    if (failure.empty() && entries == 0) failure = file + ": holds no entries";
    if (!failure.empty()) {
        if (error) *error = failure;
        return false;
    }
    return true;
}

// Takes one catalogue file or a folder of them. A path that does not exist is no directory, so it
// goes to load_file, whose read reports it.
bool SheetCatalogue::Load(const std::string& path, std::string* error) {
    auto load_file = [&](const std::string& file) {
        // A file only: a folder, a device or a loop of links named *.tsv is an error that says which.
        auto text = ReadWholeFile(file, error);
        return text && Parse(*text, file, error);
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return load_file(path);
    std::vector<std::string> files;
    // Looks at the folder's own entries only, not at subfolders. increment with `ec` reports an
    // error by ending the loop instead of throwing, and the check after it tells that apart from a
    // normal end.
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tsv") files.push_back(it->path().string());
    if (ec) {
        if (error) *error = path + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    // Directory order is unspecified; sorting makes the order of merging, and so which file is
    // blamed for a conflict, the same on each run. all_of stops at the first file that fails.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        if (error) *error = path + ": holds no catalogue file (*.tsv)";
        return false;
    }
    return std::all_of(files.begin(), files.end(), load_file);
}

const SheetInfo* SheetCatalogue::Find(std::string_view sheet) const {
    auto it = sheets_.find(sheet);
    return it == sheets_.end() ? nullptr : &it->second;
}

// An animated sheet answers its one anim_frame whatever the number, even where single frames are
// placed; FrameShown is what picks those. An unknown sheet or frame gives a default FrameInfo,
// without the `known` that Parse sets.
FrameInfo SheetCatalogue::Frame(std::string_view sheet, int frame) const {
    const SheetInfo* info = Find(sheet);
    if (!info) return {};
    if (info->fps > 0) return info->anim_frame;
    auto it = info->frame.find(frame);
    return it == info->frame.end() ? FrameInfo{} : it->second;
}

// `frame` is the animation's first frame and the step is added to it. With 8 frames at 10 a second
// from frame 20, 0.35 seconds gives step 3, frame 23; at 2 seconds the step is held to 7, so the
// animation plays once and stays on its last frame. When not playing, it shows that last frame
// too.
SheetCatalogue::Shown SheetCatalogue::FrameShown(std::string_view sheet, int frame, bool animated,
                                                 bool playing, float seconds) const {
    const SheetInfo* si = Find(sheet);
    if (!animated || !si || si->frames <= 0 || si->fps <= 0) return {frame, Frame(sheet, frame)};
    int step = si->frames - 1;
    if (playing) step = std::clamp(int(std::floor(seconds * si->fps)), 0, si->frames - 1);
    // A frame placed by the catalogue replaces the animation's info whole, role and glyph
    // included. Otherwise the strip position is worked out: step 3 of 32-wide frames starts at x =
    // 96. Parse's limits of 10000 frames and 10000 units keep that product within an int.
    Shown shown{frame + step, si->anim_frame};
    if (auto it = si->frame.find(shown.frame); it != si->frame.end())
        shown.info = it->second;
    else if (!si->atlas.empty())
        shown.info.sx = int(step * shown.info.w), shown.info.sy = 0;
    return shown;
}

namespace {

// Calls `f(begin, end, id)` for each word `@ID` of a glyph: where it lies, and the id.
template <class F> void ForEachStringWord(std::string_view glyph, F&& f) {
    // A word counts only if it starts the glyph or follows a space and is a number to its end:
    // "Buy @12 now" gives (4, 7, 12), while "a@12", "@12x" and "@-3" are passed over and stay
    // plain text.
    for (size_t at = glyph.find('@'); at != std::string_view::npos; at = glyph.find('@', at + 1)) {
        if (at > 0 && glyph[at - 1] != ' ') continue;
        size_t end = glyph.find(' ', at);
        if (end == std::string_view::npos) end = glyph.size();
        int id = 0;
        auto [stop, ec] = std::from_chars(glyph.data() + at + 1, glyph.data() + end, id);
        if (end > at + 1 && ec == std::errc() && stop == glyph.data() + end && id >= 0) f(at, end, id);
    }
}

} // namespace

// Ids come in the order of the glyph, repeats included, and are not looked up in any table.
std::vector<int> GlyphStringIds(std::string_view glyph) {
    std::vector<int> ids;
    ForEachStringWord(glyph, [&](size_t, size_t, int id) { ids.push_back(id); });
    return ids;
}

// Replaces each `@ID` that the table holds. `copied` is the end of the last word replaced: for
// "Buy @12 now" with 12 as "Tea", "Buy " and "Tea" are appended, `copied` becomes 7, and " now"
// follows at the end. An id the table lacks leaves `copied` alone, so its word is copied as
// written with the next stretch. Inserted text is not searched for further ids.
std::string GlyphText(std::string_view glyph, const StringTable& strings) {
    std::string out;
    size_t copied = 0;
    ForEachStringWord(glyph, [&](size_t begin, size_t end, int id) {
        if (const std::string* text = strings.Find(id)) {
            out.append(glyph.substr(copied, begin - copied)).append(*text);
            copied = end;
        }
    });
    // A replaced word ends at 2 or later, so 0 can only mean that nothing was replaced.
    if (copied == 0) return std::string(glyph);
    return out.append(glyph.substr(copied));
}

} // namespace reef
