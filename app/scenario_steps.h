// What the built-in scenario commands share, and the areas that add them to the table. Only the
// scenario runner's own files include this; others include app/scenario.h.
#pragma once

#include "app/listing.h"
#include "app/scenario.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reef::app::steps {

inline std::string TagName(int tag) {
    return ConstantName(tag, "TAG_");
}
inline const char* BoolName(bool b) {
    return b ? "true" : "false";
}

inline std::string Join(const std::vector<int>& values, std::string_view prefix,
                        const char* empty = "(none)") {
    if (values.empty()) return empty;
    std::string text;
    for (int v : values) {
        if (!text.empty()) text += ' ';
        text += ConstantName(v, prefix);
    }
    return text;
}

inline std::string ValueName(Value value) {
    return value ? std::to_string(*value) : "-";
}

// An element named by a line: TAG ID, or TAG "TEXT" for the shown element that says TEXT; the tag looked up
// when the line runs if a definition names it.
struct Target {
    TagWord panel;
    int id = 0;
    std::optional<std::string> text; // named by what it says
    int tag = 0;                     // the panel's tag, once bound
    std::string Name() const;
};

Target ReadTarget(const Args& a, size_t i = 0);

/// The shown elements of the panel under `tag` that say `text`: a text whose text it is, or, for a text
/// that labels an element taking touch (its parent has a hit area), that element. In tree order, each once.
std::vector<Element*> ElementsSaying(const UIHost& host, int tag, const std::string& text);

// The element, its panel's tag bound into `t`; nothing when there is none: the expectation failed, or, for
// a line that is no expectation, the line stops when no one panel of a definition or no one element of a
// text is found. With `none`, no element saying the text sets *none and fails nothing: the caller decides.
Element* Resolve(ScenarioRun& run, Target& t, const std::string& expected, bool expectation = true,
                 bool* none = nullptr);

using ElementCheck = std::function<void(ScenarioRun&, Element&, const std::string& expected)>;

// A step that finds the element and checks it; a missing element fails the expectation.
inline Step OnElement(Target t, std::string expected, ElementCheck check) {
    return [t, expected = t.Name() + " " + expected, check](ScenarioRun& run) {
        Target bound = t;
        if (Element* e = Resolve(run, bound, expected)) check(run, *e, expected);
    };
}

inline Command Acting(std::function<Step(const Args&)> read) {
    return {std::move(read), true};
}
inline Command Passive(std::function<Step(const Args&)> read) {
    return {std::move(read), false};
}
inline Command Expectation(std::function<Step(const Args&)> read) {
    return Passive(std::move(read));
}

// Commands that run the registry's or a panel's code reach the host through the reference that
// RegistUIFiles stores, so they cannot come before it.
inline void NeedRegist(ScenarioRun& run, const std::string& command) {
    if (!run.registered) run.Error(command, command + " needs regist (or boot) before it");
}

// The areas of the built-in language, in the order AddBuiltinCommands adds them.
void AddSetUp(CommandTable& table);               // scenario_acting.cpp
void AddActing(CommandTable& table);              // scenario_acting.cpp
void AddTouch(CommandTable& table);               // scenario_acting.cpp
void AddStackExpectations(CommandTable& table);   // scenario_expect.cpp
void AddElementExpectations(CommandTable& table); // scenario_expect.cpp
void AddGameExpectations(CommandTable& table);    // scenario_expect.cpp
void AddOutput(CommandTable& table);              // scenario_output.cpp

} // namespace reef::app::steps
