/*
 * Gathers the string ids a host requested but its table cannot find, words them as one line, and
 * separately spells a UTF-8 character as its code point.
 */
#include "render/string_check.h"

#include <algorithm>
#include <cstdio>

namespace reef::render {

std::vector<int> MissingStrings(const UIHost& host) {
    std::vector<int> missing;
    for (int id : host.RequestedStrings())
        if (!host.Strings().Find(id)) missing.push_back(id);
    // Sorting comes first because unique drops only adjacent repeats: 1061 1060 1061 becomes 1060
    // 1061.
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

std::string CharacterName(std::string_view character) {
    // The code point, decoded from the character's UTF-8.
    uint32_t code = 0;
    // An empty view skips decoding and yields "U+0000 ''".
    if (!character.empty()) {
        const auto lead = static_cast<unsigned char>(character[0]);
        // Capped at the bytes present, so the loop cannot read past a character cut short.
        const size_t n = std::min(character.size(), Utf8Length(lead));
        // The mask strips the length bits: for EA B0 80, n is 3 and 0xEA & 0x0F leaves 0xA, which
        // the two six-bit steps take through 0x2B0 to 0xAC00.
        code = n == 1 ? lead : lead & (0xFF >> (n + 1));
        for (size_t i = 1; i < n; ++i) code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(code));
    return std::string(name) + " '" + std::string(character) + "'";
}

} // namespace reef::render
