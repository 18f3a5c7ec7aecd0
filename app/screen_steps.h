// The steps that bring the booted stand-in game to a screen, shared by `reefui shot` and `reefui dump`:
// a view state entered with init true, then pushes, host popups, taps, touches, swipes and drags, each
// followed by the clock running until nothing moves.
#pragma once

#include "app/cli.h"
#include "host/languages.h"
#include "host/ui_host.h"

#include <optional>
#include <string>
#include <vector>

namespace reef::app {

struct ScreenStep {
    enum class Kind { Push, Open, Tap, Touch, Swipe, Drag } kind = Kind::Push;
    int tag = 0, id = 0;
    Value value;
    std::string name; // the definition to open
    Vec2 point;       // touched; where a drag starts
    Vec2 to;          // where a drag ends; how far a swipe goes
    std::string word; // as given, for messages
};

/// The options of the steps (--language, --value, --push, --open, --tap, --touch, --swipe, --drag), for a
/// command's Usage.
std::vector<cli::Option> ScreenStepOptions();
/// The help page's lines about the steps.
extern const char* const kScreenStepsHelp;

struct ScreenSteps {
    Value value;                            // --value
    std::optional<LanguageChoice> language; // --language: set on the session before its data load
    std::vector<ScreenStep> steps;
};
/// Reads the steps from the options, in the order given; an empty string, or what is wrong.
std::string ReadScreenSteps(const cli::Parsed& args, ScreenSteps& out);

/// The pixels a point of `--scale S` (`shot`, `tour`), or nothing with `problem` set: the screen's image at
/// that scale must fit in a renderer.
std::optional<float> ReadScale(const std::string& arg, std::string* problem);

/// A view state by name or number; an empty string, or what is wrong (with the closest names).
std::string ReadView(const std::string& word, int& view);

/// Enters `view` with init true on a booted host, lets it settle, then runs the steps; false, with a
/// message on standard error naming the step and the command, when one cannot be done.
bool RunScreenSteps(UIHost& host, int view, const ScreenSteps& steps, const char* command);

} // namespace reef::app
