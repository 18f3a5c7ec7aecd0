// One host with the system's data and definitions, behind a game: what every reefui command starts from.
#pragma once

#include "app/recording_game.h"
#include "host/languages.h"
#include "host/ui_host.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace reef::app {

/// The data folder: $REEFUI_DATA when set, else the source tree's data/.
std::string DataDir();

/// A constant of the system by name (TAG_SHOP, GS_VIEW_BASE, SOUND__Y_BASE_BUTTON_01, ...).
std::optional<int> LookupConstant(std::string_view name);

/// Every constant name of the system, in the registry's order.
std::span<const std::string_view> ConstantNames();

/// " (did you mean GS_VIEW_SHOP?)" for a word that is close to constant names, else nothing.
std::string SuggestConstant(std::string_view word);

/// What `--language` takes, for the usage and the help page.
inline constexpr std::string_view kLanguageValue = "N|ko|en|ja|zh-Hant|zh-Hans|xx";
/// What a language is named by, for a message: "an index or ko, en, ja, zh-Hant, zh-Hans or xx".
std::string LanguageWanted();
/// Reads `--language WORD` when it was given: the choice, or a problem naming the word and what it takes.
std::optional<LanguageChoice> LanguageOption(const std::string& word, std::string* problem);

/// The sheet catalogue of the data folder, every atlas, role and glyph checked; nothing, with an error
/// naming the file and line, when it is malformed.
std::optional<SheetCatalogue> LoadSheets(std::string* error);

struct Session {
    /// The screen every session starts with, in points.
    static constexpr float kScreenWidth = 960, kScreenHeight = 640;

    Session();
    /// Loads the string table of the session's language and the sheet catalogue into the host; false with
    /// an error naming the file and line (or the id a table lacks) when either is malformed.
    bool LoadData(std::string* error);
    /// Loads the string table of the session's language alone; the host keeps its table when it fails.
    bool LoadStrings(std::string* error);
    /// The language whose table LoadData loads and the index the host answers (the language's own, unless
    /// given); English until set.
    void SetLanguage(const Language& language, std::optional<int> index = std::nullopt);
    void SetLanguage(const LanguageChoice& choice) { SetLanguage(*choice.table, choice.index); }
    const Language& language() const { return *language_; }
    /// RegistUIFiles with the host.
    void Regist();
    /// Regist, then OpenPanel_Title and OpenPanel_Game; no view state is entered.
    void Boot();

    UIHost host;
    RecordingGame recording; // behind the host unless another game is set with host.SetGame

  private:
    const Language* language_ = &LanguageOfIndex(1);
};

} // namespace reef::app
