// What the built-in scenario commands share, and the areas that add them to the table. Only the
// scenario runner's own files include this; others include app/scenario.h.
#pragma once

#include "app/listing.h"
#include "app/scenario.h"

#include <functional>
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

// An element named by a line: TAG ID, the tag looked up when the line runs if a definition names it.
struct Target {
    TagWord panel;
    int id = 0;
    int tag = 0; // the panel's tag, once bound
    std::string Name() const { return panel.Name() + " " + std::to_string(id); }
};

inline Target ReadTarget(const Args& a, size_t i = 0) {
    Target t{a.Tag(i), a.Int(i + 1, "ID")};
    t.tag = t.panel.tag;
    return t;
}

// Why SearchUI found nothing, in the words of a failed expectation.
inline std::string Missing(ScenarioRun& run, const Target& t) {
    if (!run.host().FindPanel(t.tag)) return "no panel open under " + TagName(t.tag);
    return "no element " + std::to_string(t.id) + " in " + TagName(t.tag);
}

// The element, its panel's tag bound into `t`; nothing, the expectation failed, when there is none (or no
// one panel of a definition named, which stops a line that is no expectation).
inline Element* Resolve(ScenarioRun& run, Target& t, const std::string& expected, bool expectation = true) {
    const std::optional<int> tag = run.TagOf(t.panel, expectation);
    if (!tag) return nullptr;
    t.tag = *tag;
    Element* e = run.host().SearchUI(t.tag, t.id);
    if (e && !e->is_null()) return e;
    run.Fail(expected, Missing(run, t));
    return nullptr;
}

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
