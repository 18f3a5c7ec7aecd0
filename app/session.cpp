/*
 * Sets up the host that the commands start from and fills it with the system's data. The
 * constructor gives the host its screen, definitions, hooks and a recording game. LoadData then
 * brings in the string table and the checked sheet catalogue, and Boot registers the UI files and
 * opens the first two panels. SetLanguage has to come before LoadData, because the string loader
 * reads the session's current language. The free functions look up constants by name and word the
 * messages for arguments that were not understood.
 */
#include "app/session.h"

#include "app/cli.h"
#include "render/look.h"
#include "render/render.h"
#include "ui/bind_ui_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace reef::app {

std::string DataDir() {
    // A variable that is set but empty counts as unset, so the built-in folder is used.
    if (const char* env = std::getenv("REEFUI_DATA"); env && *env) return env;
    return REEFUI_DATA_DIR;
}

std::optional<int> LookupConstant(std::string_view name) {
    // Built on the first call and kept. The keys are views into the registry's names, which must
    // outlive the map; of two constants with the same name, emplace keeps the first.
    static const std::unordered_map<std::string_view, int> by_name = [] {
        std::unordered_map<std::string_view, int> map;
        for (const NamedConstant& constant : AllConstants()) map.emplace(constant.name, constant.value);
        return map;
    }();
    auto it = by_name.find(name);
    if (it == by_name.end()) return std::nullopt;
    return it->second;
}

std::span<const std::string_view> ConstantNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const NamedConstant& constant : AllConstants()) all.push_back(constant.name);
        return all;
    }();
    return names;
}

std::string SuggestConstant(std::string_view word) {
    return cli::DidYouMean(word, ConstantNames());
}

Session::Session() {
    host.SetScreenSize(kScreenWidth, kScreenHeight);
    host.SetLanguage(language_->index);
    host.SetDefinitions(PanelCatalogue());
    host.SetRegistryHooks(RegistryHooksForHost());
    host.SetGame(&recording);
}

bool Session::LoadData(std::string* error) {
    // Both are needed: without the string table every text would show as "#<id>", without the catalogue
    // every picture as a placeholder, and nothing would say why.
    if (!LoadStrings(error)) return false;
    std::optional<SheetCatalogue> catalogue = LoadSheets(error);
    if (!catalogue) return false;
    // A glyph that names a string needs it in the table, or the piece would show the bare id.
    std::string lack;
    catalogue->ForEachGlyph([&](const std::string& glyph, const std::string& where) {
        for (int id : GlyphStringIds(glyph))
            if (lack.empty() && !host.Strings().Find(id))
                lack = where + ": the glyph '" + glyph + "' names string " + std::to_string(id) +
                       ", which the string table lacks";
    });
    if (!lack.empty()) {
        if (error) *error = lack;
        return false;
    }
    // Handed over after every check has passed, so a bad catalogue leaves the host's sheets alone;
    // the new strings are already in the host by then.
    host.SetSheets(std::move(*catalogue));
    return true;
}

bool Session::LoadStrings(std::string* error) {
    auto table = LoadLanguageTable(DataDir(), *language_, error);
    if (!table) return false;
    host.SetStrings(std::move(*table));
    return true;
}

void Session::SetLanguage(const Language& language, std::optional<int> index) {
    // Keeps a pointer, so `language` must outlive the session. The host's index changes at once,
    // but its strings stay as they are until LoadStrings or LoadData runs.
    language_ = &language;
    host.SetLanguage(index.value_or(language.index));
}

std::string LanguageWanted() {
    const std::span<const std::string_view> codes = LanguageCodes();
    std::string wanted = "an index";
    // Commas go before every code but the last, which gets "or": codes a, b and c give "an index,
    // a, b or c".
    for (size_t i = 0; i < codes.size(); ++i)
        wanted += (i + 1 < codes.size() ? ", " : " or ") + std::string(codes[i]);
    return wanted;
}

std::optional<LanguageChoice> LanguageOption(const std::string& word, std::string* problem) {
    std::optional<LanguageChoice> choice = ReadLanguage(word);
    if (!choice)
        *problem = "--language takes " + LanguageWanted() + ", not '" + word + "'" +
                   cli::DidYouMean(word, LanguageCodes());
    return choice;
}

std::optional<SheetCatalogue> LoadSheets(std::string* error) {
    namespace fs = std::filesystem;
    const fs::path data = DataDir();
    SheetCatalogue catalogue;
    catalogue.SetDataFolder(data.string());
    // Every frame says what it is, so that each is drawn as what it is, and every glyph named can be drawn.
    if (!catalogue.Load((data / "sheets").string(), error) ||
        !catalogue.CheckAtlases(error, render::PngDecodeProblem) || !catalogue.CheckRoles(error) ||
        !render::look::CheckGlyphs(catalogue, error))
        return std::nullopt;
    return catalogue;
}

void Session::Regist() {
    RegistUIFiles(host);
}

void Session::Boot() {
    Regist();
    OpenPanel_Title();
    OpenPanel_Game();
}

} // namespace reef::app
