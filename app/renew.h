// A session set up anew on data read again: what the window's hot reload does, and the scenario language's
// `reload strings` and `reload sheets`, so that a recording that spans a reload replays.
#pragma once

#include "app/session.h"
#include "game/stand_in_game.h"

#include <optional>
#include <string>

namespace reef::app {

/// The data files read again: the string table, the sheet catalogue, or both.
struct DataAgain {
    std::optional<StringTable> strings;
    std::optional<SheetCatalogue> sheets;
};

/// Reads the string table (when `strings`) and the sheet catalogue (when `sheets`) from the data folder,
/// all or nothing: false, with the error of the first file that does not load, and `out` left empty.
bool ReadDataAgain(bool strings, bool sheets, DataAgain& out, std::string* error);

/// Starts a registered-to-be session as the game starts it: booted and `view` entered with init true and
/// `value`; or, without a view, the logo of `game` (booted alone when no stand-in game stands behind).
void StartSession(Session& session, game::StandInGame* game, std::optional<int> view, Value value);

/// The view to set a session up anew in: the one it is in, none before any view was entered.
std::optional<int> ViewToRenew(const UIHost& host);

} // namespace reef::app
