#include "render/string_check.h"

#include "render/look.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>

namespace reef::render {

std::vector<int> MissingStrings(const UIHost& host) {
    std::vector<int> missing;
    for (int id : host.RequestedStrings())
        if (!host.Strings().Find(id)) missing.push_back(id);
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

std::string MissingStringsMessage(const UIHost& host) {
    std::vector<int> missing = MissingStrings(host);
    if (missing.empty()) return {};
    std::string message = "string table lacks " + std::to_string(missing.size()) +
                          (missing.size() == 1 ? " id" : " ids") + " the panels use:";
    for (int id : missing) message += " " + std::to_string(id);
    return message;
}

namespace {

size_t Utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

std::vector<std::string> UnknownGlyphs(std::string_view text, std::string_view layout_language) {
    // The process's own font map, so that the fonts it opens stay open for the next text.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_context_set_language(context, pango_language_from_string(std::string(layout_language).c_str()));
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string(look::kTextFont);
    pango_font_description_set_absolute_size(font, 24 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    std::vector<std::string> unknown = UnknownGlyphsOf(layout);
    g_object_unref(layout);
    g_object_unref(context);
    return unknown;
}

std::vector<std::string> UnknownGlyphsOf(PangoLayout* layout) {
    std::vector<std::string> unknown;
    if (pango_layout_get_unknown_glyphs_count(layout) == 0) return unknown;
    const std::string_view text = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            if (!(run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
            size_t at = size_t(run->item->offset + run->glyphs->log_clusters[i]);
            if (at >= text.size()) continue;
            std::string character(text.substr(at, Utf8Length(static_cast<unsigned char>(text[at]))));
            // A line break is laid out as an empty glyph of its own, not as a box.
            if (character == "\n") continue;
            if (std::find(unknown.begin(), unknown.end(), character) == unknown.end())
                unknown.push_back(character);
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return unknown;
}

std::string CharacterName(std::string_view character) {
    // The code point, decoded from the character's UTF-8.
    uint32_t code = 0;
    if (!character.empty()) {
        const auto lead = static_cast<unsigned char>(character[0]);
        const size_t n = std::min(character.size(), Utf8Length(lead));
        code = n == 1 ? lead : lead & (0xFF >> (n + 1));
        for (size_t i = 1; i < n; ++i) code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return std::string(name) + " '" + std::string(character) + "'";
}

} // namespace reef::render
