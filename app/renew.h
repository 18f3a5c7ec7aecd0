// A session set up anew: what the window does on a hot reload of the strings and on a change of language
// from the options popup, and what the scenario language's `reload strings` and a scenario's change of
// language do the same way, so that a recording that spans either replays. SetUpAnew is the one set-up.
//
// New strings show only in panels built anew, so a strings reload builds a fresh session in the language it
// spoke, starts it as the old one was started and replays onto it, at once and drawing nothing, the input
// the old one had since then: the window its every frame's time and touch, a scenario its acting lines.
// What the fresh game is told is told once, so sounds and listener counts do not double. When the replay
// does not reach the same view and stack (the new data changed what a touch reaches), the session is set up
// anew once more in the view it was in, and the reload says so. A change of language replays nothing: the
// fresh game keeps the old one's model and the aquarium view is entered anew, where the input begins again;
// a later reload's replay starts there too, behind a game that takes the same model.
#pragma once

#include "app/session.h"
#include "game/stand_in_game.h"

#include <optional>
#include <string>
#include <vector>

namespace reef::app {

/// The data files read again: the string table, the sheet catalogue, or both.
struct DataAgain {
    std::optional<StringTable> strings;
    std::optional<SheetCatalogue> sheets;
};

/// Reads the string table of `language` (when `strings`) and the sheet catalogue (when `sheets`) from the
/// data folder, all or nothing: false, with the error of the first file that does not load, and `out` left
/// empty.
bool ReadDataAgain(const Language& language, bool strings, bool sheets, DataAgain& out, std::string* error);

/// Starts a registered-to-be session as the game starts it: booted and `view` entered with init true and
/// `value`; or, without a view, the logo of `game` (booted alone when no stand-in game stands behind).
void StartSession(Session& session, game::StandInGame* game, std::optional<int> view, Value value);

/// Where a session stands: what a reload that keeps the screen must reach again.
struct Where {
    std::optional<int> view; // none before any view was entered
    Value value;
    std::vector<int> stack;
    bool operator==(const Where&) const = default;
};
Where WhereIs(const UIHost& host);

/// What a reload says: the screen kept, or the replay not reaching it and the view entered again.
std::string RenewedMessage(bool kept, const Where& before);

/// How a session is set up anew: in which language, from which data, where it starts.
struct Anew {
    LanguageChoice language;
    DataAgain data;          // both the table and the catalogue
    std::optional<int> view; // entered with init true and `value`; none: the logo
    Value value;
    bool start = true; // false: registered with nothing yet, for a replay that starts it as the old one was
};

/// What a change of language leads to: the table of the language of `index` and the catalogue read again,
/// the aquarium view to enter. False with the error when a file does not load.
bool ReadLanguageChange(int index, Anew& out, std::string* error);

/// The one set-up of a fresh session behind `game` (or the passive game alone): its language, its data,
/// then the start of `anew` (when it starts). When `model` is given, the fresh game takes its player and
/// aquarium first, as a change of language leaves them (the stand-in game otherwise starts over). The old
/// session must be gone by now (one host registered at a time); `model`, a game of it, may outlive its host
/// for this.
void SetUpAnew(Session& fresh, game::StandInGame* game, Anew anew, const game::StandInGame* model = nullptr);

} // namespace reef::app
