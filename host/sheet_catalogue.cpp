#include "host/sheet_catalogue.h"

#include "host/text_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

namespace reef {

namespace {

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

template <class T> bool Number(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool Colour(std::string_view word, uint32_t& out) {
    if (word.size() != 7 || word[0] != '#') return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(word.data() + 1, word.data() + 7, value, 16);
    if (ec != std::errc() || end != word.data() + 7) return false;
    out = value;
    return true;
}

} // namespace

bool SheetCatalogue::Parse(std::string_view text, const std::string& file, std::string* error) {
    std::string failure;
    std::string folder = std::filesystem::path(file).parent_path().string();
    auto fail = [&](size_t line, const std::string& what) {
        failure = file + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    auto size_ok = [](float w, float h) {
        return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && w <= 10000 && h <= 10000;
    };
    ForEachLine(text, [&](size_t number, std::string_view line) {
        if (line.size() > kMaxDataLine)
            return fail(number, "line longer than " + std::to_string(kMaxDataLine));
        if (!ValidUtf8(line)) return fail(number, "not UTF-8");
        auto words = Words(line);
        if (words.empty() || words[0].front() == '#') return true;
        std::string here = file + ":" + std::to_string(number);
        std::string_view what = words[0];
        if (what == "frame") {
            if (words.size() != 6 && words.size() != 8)
                return fail(number, "expected: frame SHEET INDEX W H #RRGGBB [SX SY]");
            FrameInfo info;
            int index = 0;
            info.known = true;
            if (!Number(words[2], index) || index < 0)
                return fail(number, "bad frame index '" + std::string(words[2]) + "'");
            if (!Number(words[3], info.w) || !Number(words[4], info.h) || !size_ok(info.w, info.h))
                return fail(number, "bad size '" + std::string(words[3]) + " " + std::string(words[4]) + "'");
            if (!Colour(words[5], info.color))
                return fail(number, "bad colour '" + std::string(words[5]) + "'");
            if (words.size() == 8 &&
                (!Number(words[6], info.sx) || !Number(words[7], info.sy) || info.sx < 0 || info.sy < 0))
                return fail(number, "bad atlas position '" + std::string(words[6]) + " " +
                                        std::string(words[7]) + "'");
            std::string key = std::string(words[1]) + "/" + std::string(words[2]);
            SheetInfo& sheet = sheets_[std::string(words[1])];
            auto found = sheet.frame.find(index);
            if (found != sheet.frame.end()) {
                const FrameInfo& old = found->second;
                bool same = old.w == info.w && old.h == info.h && old.color == info.color &&
                            old.sx == info.sx && old.sy == info.sy;
                // The same frame may be described again in another file, with the same numbers.
                if (!same || where_[key].rfind(file + ":", 0) == 0)
                    return fail(number, "frame " + key + " already defined at " + where_[key]);
                return true;
            }
            sheet.frame.emplace(index, info);
            where_[key] = here;
            return true;
        }
        if (what == "anim") {
            if (words.size() != 7) return fail(number, "expected: anim SHEET FRAMES FPS W H #RRGGBB");
            SheetInfo& sheet = sheets_[std::string(words[1])];
            std::string key = std::string(words[1]) + "/anim";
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
            sheet.anim_frame = info;
            where_[key] = here;
            return true;
        }
        if (what == "atlas") {
            if (words.size() != 3) return fail(number, "expected: atlas SHEET FILE.png");
            SheetInfo& sheet = sheets_[std::string(words[1])];
            std::string path = (std::filesystem::path(folder) / std::string(words[2])).string();
            if (!sheet.atlas.empty() && sheet.atlas != path)
                return fail(number, "sheet " + std::string(words[1]) + " already has an atlas");
            sheet.atlas = path;
            return true;
        }
        return fail(number, "unknown entry '" + std::string(what) + "' (frame, anim or atlas)");
    });
    if (!failure.empty()) {
        if (error) *error = failure;
        return false;
    }
    return true;
}

bool SheetCatalogue::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            if (entry.path().extension() == ".tsv") files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            if (!Load(file, error)) return false;
        return true;
    }
    auto text = ReadWholeFile(path, error);
    if (!text) return false;
    return Parse(*text, path, error);
}

const SheetInfo* SheetCatalogue::Find(std::string_view sheet) const {
    auto it = sheets_.find(std::string(sheet));
    return it == sheets_.end() ? nullptr : &it->second;
}

FrameInfo SheetCatalogue::Frame(std::string_view sheet, int frame) const {
    const SheetInfo* info = Find(sheet);
    if (!info) return {};
    if (info->fps > 0) return info->anim_frame;
    auto it = info->frame.find(frame);
    return it == info->frame.end() ? FrameInfo{} : it->second;
}

} // namespace reef
