// reefui play in three parts: its arguments, the window's session set up as the game starts it (no window
// needed, so tests call it), and the window's loop.
#pragma once

#include "app/session.h"
#include "game/stand_in_game.h"

#include <optional>
#include <string>

namespace reef::app {

struct PlayOptions {
    std::optional<int> view; // straight into this view state; nothing: from the logo
    long frames = -1;        // quit after this many frames; -1: when the user quits
    bool labels = false;     // each placeholder's sheet and frame written in its corner
};

/// Reads `reefui play`'s arguments into `options`. Nothing when the window is to open; otherwise the
/// status to exit with (0 after --help, 2 for a bad argument), the usage or the error already printed.
std::optional<int> ReadPlayArguments(int argc, char** argv, PlayOptions& options);

/// The window's session: one host with the system's data, the stand-in game behind it.
struct WindowSession {
    WindowSession();
    ~WindowSession(); // the game leaves the host before either goes
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    UIHost& host() { return session.host; }

    Session session;
    game::StandInGame game{session.host};
};

/// Sets the session up as the game starts: the data loaded, the registry on the session's host, then
/// either the boot and `view` entered with init true, or the logo. False with an error naming the file and
/// line when the data is malformed. `warning` is set to the strings the panels use that the table lacks
/// (empty when none).
bool SetUpWindow(WindowSession& window, std::optional<int> view, std::string* error, std::string* warning);

} // namespace reef::app
