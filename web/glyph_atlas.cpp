/*
 * Turns the text list of an atlas into a lookup from glyph text to one optional slot per scale,
 * then chooses a slot and fits it to a box. Parse fills the table that Find searches, and Place
 * works on the entry alone. Pointers from Find point into that table, so a later successful Parse
 * invalidates them.
 */
#include "web/glyph_atlas.h"

#include "compat/charconv.h"
#include <algorithm>

#include <charconv>
#include <cmath>
#include <vector>

namespace reef::web {

Placement Place(const AtlasGlyph& g, float box_x, float box_y, float box_w, float box_h) {
    // The smaller ratio keeps the ink's proportions. Ink 40 x 20 at (4, 8) of a 48 x 48 glyph, in
    // a 20 x 20 box at the origin, gives fit 0.5 and a placement of (-2, 1, 24, 24): margins may
    // overrun the box.
    const float fit = g.ink_w > 0 && g.ink_h > 0 ? std::min(box_w / g.ink_w, box_h / g.ink_h) : 0;
    const float cx = box_x + box_w / 2, cy = box_y + box_h / 2;
    return {cx - (g.ink_x + g.ink_w / 2) * fit, cy - (g.ink_y + g.ink_h / 2) * fit, g.w * fit, g.h * fit};
}

bool GlyphAtlas::Parse(std::string_view text, const std::string& file, std::string* error) {
    // Filled apart and moved in only after the last line, so a failure midway keeps the old table.
    decltype(glyphs_) read;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The min covers a last line without a newline, where end + 1 would pass the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty()) continue;
        auto fail = [&](const std::string& what) {
            if (error) *error = file + ":" + std::to_string(line_number) + ": " + what;
            return false;
        };
        std::vector<std::string_view> words;
        for (int i = 0; i < 9; ++i) {
            const size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                return fail("not 10 fields (scale, 4 of its place, 4 of its ink, text)");
            words.push_back(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        if (line.empty()) return fail("no glyph");
        float v[9];
        for (int i = 0; i < 9; ++i) {
            const std::string_view w = words[size_t(i)];
            auto [at, ec] = std::from_chars(w.data(), w.data() + w.size(), v[i]);
            if (ec != std::errc() || at != w.data() + w.size() || !std::isfinite(v[i]) || v[i] < 0)
                return fail("'" + std::string(w) + "' is not a number of 0 or more");
        }
        const int scale = int(v[0]);
        if (float(scale) != v[0] || scale < 1 || scale > kAtlasScales)
            return fail("scale " + std::string(words[0]) + " is not 1 to " + std::to_string(kAtlasScales));
        // Find divides by the ink's sizes, so zero must not get in.
        if (v[3] <= 0 || v[4] <= 0 || v[7] <= 0 || v[8] <= 0) return fail("a glyph of no pixels");
        auto& slot = read[std::string(line)][size_t(scale - 1)];
        if (slot) return fail("'" + std::string(line) + "' at scale " + std::to_string(scale) + " twice");
        slot = AtlasGlyph{scale, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    }
    glyphs_ = std::move(read);
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(std::string_view text, float w, float h, unsigned loaded) const {
    auto it = glyphs_.find(text);
    if (it == glyphs_.end()) return nullptr;
    const AtlasGlyph* largest = nullptr;
    // Slots run from scale 1 up, so the first that suffices is the smallest, and the last one kept
    // is the largest loaded.
    for (const auto& g : it->second) {
        if (!g || !(loaded & (1u << (g->scale - 1)))) continue;
        // Enough pixels: the ink is not enlarged to fit the box (a hundredth spared for rounding).
        if (std::min(w / g->ink_w, h / g->ink_h) <= 1.01f) return &*g;
        largest = &*g;
    }
    return largest;
}

} // namespace reef::web
