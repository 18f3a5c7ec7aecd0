// Writes what a person does to the host as scenario lines that replay it exactly: `press`, `move`,
// `release` at the points as the host got them (their shortest exact digits), and the clock as `tick`.
// The tour and the window's recording write their scenarios with it.
#pragma once

#include "app/scenario.h"

#include <optional>
#include <string>
#include <vector>

namespace reef::app {

class ScriptWriter {
  public:
    /// Any line; the ticks before it are written first, and a held press before them (HoldPress).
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
    /// A press not written yet: the next line writes it where it happened, before the ticks since, unless
    /// `Tap` replaces it and its release by one line.
    void HoldPress(Vec2 p) {
        WriteHeldPress();
        held_ = Held{p, pending_ms_};
    }
    /// Whether a held press is still unwritten: nothing but ticks came after it.
    bool PressHeld() const { return held_.has_value(); }
    /// `line` (a tap) in place of the held press and its release, after every tick until now: the release's
    /// time is kept, and the press comes at it.
    void Tap(std::string line) {
        held_.reset();
        Line(std::move(line));
    }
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
    /// Writes the ticks not yet written, and a held press where it came among them.
    void Flush() {
        WriteHeldPress();
        FlushTicks();
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    static std::string Point(Vec2 p) { return ExactNumber(p.x) + " " + ExactNumber(p.y); }
    void FlushTicks() {
        if (pending_ms_ > 0) lines_.push_back("tick " + std::to_string(pending_ms_));
        pending_ms_ = 0;
    }
    void WriteHeldPress() {
        if (!held_) return;
        const Held held = *held_;
        held_.reset();
        const int after = pending_ms_ - held.ms_before;
        pending_ms_ = held.ms_before;
        FlushTicks();
        lines_.push_back("press " + Point(held.at));
        pending_ms_ = after;
    }

    struct Held {
        Vec2 at;
        int ms_before = 0; // of the ticks pending, those before the press
    };
    std::vector<std::string> lines_;
    int pending_ms_ = 0;
    std::optional<Held> held_;
};

} // namespace reef::app
