#include "host/languages.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace reef {

namespace {

// Pango's language tags for the Chinese scripts are the regions that write them; fontconfig picks the
// traditional or the simplified forms by them.
constexpr Language kLanguages[] = {
    {"ko", 0, "ko"},         {"en", 1, "en"},         {"ja", 2, "ja"},
    {"zh-Hant", 3, "zh-tw"}, {"zh-Hans", 4, "zh-cn"}, {"xx", 1, "en"},
};
constexpr std::string_view kCodes[] = {"ko", "en", "ja", "zh-Hant", "zh-Hans", "xx"};
constexpr size_t kEnglish = 1;

// The accented look of each ASCII letter, upper case then lower case.
constexpr std::array<std::string_view, 26> kUpper = {
    "Å", "Ɓ", "Ć", "Ď", "É", "Ƒ", "Ĝ", "Ĥ", "Î", "Ĵ", "Ķ", "Ļ", "Ṁ",
    "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ŧ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž",
};
constexpr std::array<std::string_view, 26> kLower = {
    "å", "ƀ", "ç", "ð", "é", "ƒ", "ĝ", "ĥ", "î", "ĵ", "ķ", "ļ", "ɱ",
    "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ţ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž",
};

} // namespace

std::span<const Language> Languages() {
    return kLanguages;
}

std::span<const std::string_view> LanguageCodes() {
    return kCodes;
}

const Language* FindLanguage(std::string_view word) {
    for (const Language& language : kLanguages)
        if (language.code == word) return &language;
    int index = -1;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), index);
    if (ec == std::errc() && end == word.data() + word.size() && index >= 0 && index < 5)
        return &kLanguages[size_t(index)];
    return nullptr;
}

std::optional<LanguageChoice> ReadLanguage(std::string_view word) {
    if (const Language* language = FindLanguage(word)) return LanguageChoice{language, language->index};
    int index = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), index);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return LanguageChoice{&LanguageOfIndex(index), index};
}

const Language& LanguageOfIndex(int index) {
    return index >= 0 && index < 5 ? kLanguages[size_t(index)] : kLanguages[kEnglish];
}

std::string_view LayoutLanguageOf(int index) {
    return LanguageOfIndex(index).layout;
}

std::string StretchText(std::string_view text) {
    std::string out = "[";
    size_t letters = 0;
    bool in_placeholder = false;
    for (char c : text) {
        if (c == '{') in_placeholder = true;
        if (!in_placeholder && c >= 'A' && c <= 'Z') {
            out += kUpper[size_t(c - 'A')];
        } else if (!in_placeholder && c >= 'a' && c <= 'z') {
            out += kLower[size_t(c - 'a')];
        } else {
            out += c;
        }
        if (c == '}') in_placeholder = false;
        // Bytes that continue a UTF-8 sequence are not characters of their own.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
    }
    // Brackets, a space and tildes make the text about 40 % longer, a short one more so.
    out += ' ';
    out.append(std::max<size_t>(1, letters * 2 / 5), '~');
    out += ']';
    return out;
}

std::optional<StringTable> LoadLanguageTable(const std::string& data_dir, const Language& language,
                                             std::string* error) {
    const std::string folder = data_dir + "/strings/";
    const std::string english_file = folder + "en.tsv";
    std::optional<StringTable> english = StringTable::Load(english_file, error);
    if (!english) return std::nullopt;
    if (language.code == "en") return english;
    if (language.code == "xx") {
        StringTable stretched;
        for (int id : english->Ids()) stretched.Set(id, StretchText(*english->Find(id)));
        return stretched;
    }
    const std::string file = folder + std::string(language.code) + ".tsv";
    std::optional<StringTable> table = StringTable::Load(file, error);
    if (!table) return std::nullopt;
    // An id the English table has and this one lacks would show the player "#<id>": refused at load.
    for (int id : english->Ids())
        if (!table->Find(id)) {
            if (error) *error = file + ": lacks id " + std::to_string(id) + " (" + english_file + " has it)";
            return std::nullopt;
        }
    return table;
}

} // namespace reef
