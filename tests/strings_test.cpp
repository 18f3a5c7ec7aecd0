// The five string tables and the stretched language: every table complete, clean and faithful to the
// English one's line breaks and placeholders; every character drawn by an installed font in its
// language's forms; a table that lacks an id refused with the file and the id.
#include "host/languages.h"
#include "render/string_check.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace reef;

StringTable Table(const Language& language) {
    std::string error;
    std::optional<StringTable> table = LoadLanguageTable(REEFUI_DATA_DIR, language, &error);
    EXPECT_TRUE(table) << error;
    return table ? std::move(*table) : StringTable{};
}

// The `{name}` placeholders of a text, and how many line breaks it has, as one word for comparing.
std::string Shape(const std::string& text) {
    std::multiset<std::string> names;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        names.insert(text.substr(open, close - open + 1));
    }
    std::string shape = std::to_string(std::count(text.begin(), text.end(), '\n')) + " breaks";
    for (const std::string& name : names) shape += " " + name;
    return shape;
}

// A control character other than the line break: C0, DEL, or C1 (U+0080 to U+009F, in UTF-8 C2 80..9F).
bool HasControl(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
    }
    return false;
}

TEST(StringTables, EveryTableHoldsTheEnglishIdsWithTheirBreaksAndPlaceholders) {
    const StringTable english = Table(*FindLanguage("en"));
    const std::vector<int> english_ids = english.Ids();
    ASSERT_FALSE(english_ids.empty());
    // Each table is read as a file of its own here, so that an id it has beyond the English ones shows too.
    for (const Language& language : Languages()) {
        if (language.code == "xx") continue;
        SCOPED_TRACE(std::string(language.code));
        std::string error;
        auto own = StringTable::Load(
            std::string(REEFUI_DATA_DIR) + "/strings/" + std::string(language.code) + ".tsv", &error);
        ASSERT_TRUE(own) << error;
        const std::vector<int> own_ids = own->Ids();
        std::vector<int> missing, extra;
        std::set_difference(english_ids.begin(), english_ids.end(), own_ids.begin(), own_ids.end(),
                            std::back_inserter(missing));
        std::set_difference(own_ids.begin(), own_ids.end(), english_ids.begin(), english_ids.end(),
                            std::back_inserter(extra));
        EXPECT_EQ(missing, std::vector<int>{}) << language.code << ".tsv lacks these ids of en.tsv";
        EXPECT_EQ(extra, std::vector<int>{}) << language.code << ".tsv has these ids en.tsv lacks";
        for (int id : own_ids) {
            const std::string& text = *own->Find(id);
            EXPECT_FALSE(text.empty()) << "id " << id << " is empty";
            EXPECT_FALSE(HasControl(text)) << "id " << id << " holds a control character";
            if (const std::string* reference = english.Find(id)) {
                EXPECT_EQ(Shape(text), Shape(*reference)) << "id " << id << ": " << text;
            }
        }
    }
}

TEST(StringTables, EveryCharacterOfEveryTableIsDrawnByAnInstalledFont) {
    for (const Language& language : Languages()) {
        const StringTable table = Table(language);
        for (int id : table.Ids())
            for (const std::string& character : render::UnknownGlyphs(*table.Find(id), language.layout))
                ADD_FAILURE() << language.code << " id " << id << ": no installed font draws "
                              << render::CharacterName(character);
    }
    // The check itself sees a box: a private-use character that no font draws.
    EXPECT_EQ(render::UnknownGlyphs("a\xEE\x80\x80"
                                    "b",
                                    "en"),
              std::vector<std::string>{"\xEE\x80\x80"});
    EXPECT_EQ(render::CharacterName("\xEA\xB0\x80"), "U+AC00 '\xEA\xB0\x80'");
}

TEST(StringTables, ATableThatLacksAnEnglishIdIsRefusedNamingFileAndId) {
    const fs::path data = fs::temp_directory_path() / ("reefui_strings_" + std::to_string(::getpid()));
    fs::create_directories(data / "strings");
    std::ofstream(data / "strings" / "en.tsv") << "1\tOne\n2\tTwo\n";
    std::ofstream(data / "strings" / "ja.tsv") << "1\t一\n";
    std::string error;
    EXPECT_FALSE(LoadLanguageTable(data.string(), *FindLanguage("ja"), &error));
    EXPECT_EQ(error, (data / "strings" / "ja.tsv").string() + ": lacks id 2 (" +
                         (data / "strings" / "en.tsv").string() + " has it)");
    // A language whose table is missing altogether says which file.
    error.clear();
    EXPECT_FALSE(LoadLanguageTable(data.string(), *FindLanguage("ko"), &error));
    EXPECT_NE(error.find("ko.tsv"), std::string::npos) << error;
    // The stretched language is made from the English table and needs no file.
    auto stretched = LoadLanguageTable(data.string(), *FindLanguage("xx"), &error);
    ASSERT_TRUE(stretched) << error;
    EXPECT_EQ(*stretched->Find(2), "[Ŧŵö ~]");
    fs::remove_all(data);
}

TEST(Languages, CodesAndIndicesNameTheirTablesAndAnIndexWithoutOneReadsEnglish) {
    struct Case {
        const char* word;
        const char* code; // nullptr: no language
        int index;
    } cases[] = {
        {"ko", "ko", 0},           {"en", "en", 1},    {"ja", "ja", 2},     {"zh-Hant", "zh-Hant", 3},
        {"zh-Hans", "zh-Hans", 4}, {"xx", "xx", 1},    {"3", "zh-Hant", 3}, {"0", "ko", 0},
        {"5", nullptr, 0},         {"-1", nullptr, 0}, {"zh", nullptr, 0},  {"EN", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        const Language* language = FindLanguage(c.word);
        if (!c.code) {
            EXPECT_EQ(language, nullptr) << c.word;
            continue;
        }
        ASSERT_NE(language, nullptr) << c.word;
        EXPECT_EQ(language->code, c.code);
        EXPECT_EQ(language->index, c.index);
    }
    for (int index : {-1, 5, 99}) EXPECT_EQ(LanguageOfIndex(index).code, "en") << index;
    EXPECT_EQ(LayoutLanguageOf(3), "zh-tw");
    EXPECT_EQ(LayoutLanguageOf(4), "zh-cn");
}

TEST(Languages, TheStretchedTextIsLongerAccentedBracketedAndKeepsNumbersAndPlaceholders) {
    EXPECT_EQ(StretchText("Coin fish"), "[Ćöîñ ƒîšĥ ~~~]");
    EXPECT_EQ(StretchText("Sell {count} for {price}"), "[Šéļļ {count} ƒöŕ {price} ~~~~~~~~~]");
    EXPECT_EQ(StretchText("Lv. 12\n100%"), "[Ļṽ. 12\n100% ~~~~]");
    EXPECT_EQ(StretchText(""), "[ ~]");
    // Letters beyond ASCII are kept and counted as one each.
    EXPECT_EQ(StretchText("24 °C"), "[24 °Ć ~~]");
}

} // namespace
