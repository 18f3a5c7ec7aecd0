/*
 * Loads the data for a fresh session and starts that session. ReadLanguageChange fills an Anew
 * through ReadDataAgain, so a file that does not load is found before any session is touched;
 * SetUpAnew then consumes the Anew, handing over language, strings and sheets before StartSession
 * boots the host or runs the logo. WhereIs takes the snapshot that a replay can be compared with,
 * and RenewedMessage words the outcome.
 */
#include "app/renew.h"

#include "app/listing.h"
#include "ui/bind_ui_files.h"

namespace reef::app {

bool ReadDataAgain(const Language& language, bool strings, bool sheets, DataAgain& out, std::string* error) {
    DataAgain read;
    // Both files load into a local first, so a sheet catalogue that fails after the strings have
    // loaded leaves `out` as it was.
    if (strings) {
        read.strings = LoadLanguageTable(DataDir(), language, error);
        if (!read.strings) return false;
    }
    if (sheets) {
        read.sheets = LoadSheets(error);
        if (!read.sheets) return false;
    }
    out = std::move(read);
    return true;
}

Where WhereIs(const UIHost& host) {
    const int view = host.CurrentState();
    return {view == GS_VIEW_NONE ? std::nullopt : std::optional<int>(view), host.CurrentValue(),
            host.Stack()};
}

std::string RenewedMessage(bool kept, const Where& before) {
    if (kept)
        return "the panels are built anew and the screen kept (the input since the session was set up "
               "replayed)";
    return std::string(
               "the replay of the input since the session was set up does not reach the same screen, so ") +
           (before.view ? "the view " + ConstantName(*before.view, "GS_VIEW_") + " is entered again"
                        : std::string("the logo runs again")) +
           " (the stand-in game starts over)";
}

void StartSession(Session& session, game::StandInGame* game, std::optional<int> view, Value value) {
    if (view) {
        session.Boot();
        session.host.ChangeUIState(*view, true, value);
    } else if (game) {
        // As the game starts: the logo, then the title and the login, then the aquarium.
        session.Regist();
        game->StartLogo();
    } else {
        session.Boot();
    }
}

bool ReadLanguageChange(int index, Anew& out, std::string* error) {
    const LanguageChoice language{&LanguageOfIndex(index), index};
    DataAgain data;
    if (!ReadDataAgain(*language.table, true, true, data, error)) return false;
    // The aquarium, not the options view, which would open the popup again.
    out = Anew{language, std::move(data), GS_VIEW_BASE, std::nullopt};
    return true;
}

void SetUpAnew(Session& fresh, game::StandInGame* game, Anew anew, const game::StandInGame* model) {
    fresh.SetLanguage(anew.language);
    // Both optionals are dereferenced unchecked: the caller must fill the table and the catalogue,
    // as ReadLanguageChange does.
    fresh.host.SetStrings(std::move(*anew.data.strings));
    fresh.host.SetSheets(std::move(*anew.data.sheets));
    // The model goes in before the start, since the start already calls into the game or enters a
    // view.
    if (game && model) game->CarryOver(*model);
    if (anew.start) StartSession(fresh, game, anew.view, anew.value);
}

} // namespace reef::app
