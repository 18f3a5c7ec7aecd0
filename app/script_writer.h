// Writes what a person does to the host as scenario lines that replay it exactly: `press`, `move`,
// `release` at the points as the host got them (their shortest exact digits), and the clock as `tick`.
// The tour and the window's recording write their scenarios with it.
#pragma once

#include "app/scenario.h"

#include <string>
#include <vector>

namespace reef::app {

class ScriptWriter {
  public:
    /// Any line; the ticks before it are written first.
    void Line(std::string line) {
        Flush();
        lines_.push_back(std::move(line));
    }
    /// The clock advanced by `ms`. `tick` advances in steps of 16 ms and then the rest, so two advances
    /// are written as one tick only while the first is whole steps.
    void Tick(int ms) {
        if (pending_ms_ % 16 != 0) Flush();
        pending_ms_ += ms;
    }
    void Press(Vec2 p) { Line("press " + Point(p)); }
    /// A move to `p`: at once, or over `ms` in the steps that `move` takes.
    void Move(Vec2 p, float ms = 0) { Line("move " + Point(p) + (ms > 0 ? " " + ExactNumber(ms) : "")); }
    void Release() { Line("release"); }
    /// The `language` line a replay needs to speak `language`: by its code where the index is its own.
    static std::string LanguageLine(const LanguageChoice& language) {
        return "language " + (language.table->index == language.index ? std::string(language.table->code)
                                                                      : std::to_string(language.index));
    }
    /// That line, left out for English answering 1, the default.
    void Language(const LanguageChoice& language) {
        if (language.index == 1 && language.table->code == "en") return;
        Line(LanguageLine(language));
    }
    /// Writes the ticks not yet written.
    void Flush() {
        if (pending_ms_ > 0) lines_.push_back("tick " + std::to_string(pending_ms_));
        pending_ms_ = 0;
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    static std::string Point(Vec2 p) { return ExactNumber(p.x) + " " + ExactNumber(p.y); }

    std::vector<std::string> lines_;
    int pending_ms_ = 0;
};

} // namespace reef::app
