// A session set up anew on data read again: what the window's hot reload does, and the scenario language's
// `reload strings` and `reload sheets`, so that a recording that spans a reload replays.
//
// New strings show only in panels built anew, so a strings reload builds a fresh session, starts it as the
// old one was started and replays onto it, at once and drawing nothing, the input the old one had since
// then: the window its every frame's time and touch, a scenario its acting lines. What the fresh game is
// told is told once, so sounds and listener counts do not double. When the replay does not reach the same
// view and stack (the new data changed what a touch reaches), the session is set up anew once more in the
// view it was in, and the reload says so.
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

} // namespace reef::app
