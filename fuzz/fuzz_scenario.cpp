// The scenario runner on any bytes: the input is a scenario file, read and run as `reefui run` runs one, on
// a fresh host with the system's data behind the passive game (or the stand-in game, `game demo`). Its
// messages go to memory; what `shot` and `compare` write goes to a folder of the process's own, emptied
// after every input, which is all a scenario may write to. An input that would run the host's clock or the
// renderer beyond a budget is left out, so that every run stays within the fuzzer's time.
#include "app/read_word.h"
#include "app/scenario.h"
#include "render/render.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// At most five minutes of the host's clock (in steps of 16 ms, some 20 microseconds each), and renders of as
// many pixels as the largest image holds (one takes some 4 s), each counted at 2 M pixels at least for the
// texts laid out and the PNG written.
constexpr double kClockBudgetMs = 300000;
constexpr double kPixelBudget = double(reef::render::kMaxImageSide) * reef::render::kMaxImageSide;
constexpr double kPixelsARender = 2e6;

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("reefui_fuzz_scenario_" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Empties the folder, so that no input sees what another wrote (a `compare` reference above all).
    void Empty() const {
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) fs::remove_all(entry, ec);
    }
};

// A duration word as the language reads it; an unreadable one stops the file before it runs, costing nothing.
double Ms(const std::vector<reef::app::Word>& words, size_t i, double absent) {
    if (i >= words.size() || words[i].text == "-") return absent;
    return reef::app::ReadNumber(words[i].text, "MS", nullptr).value_or(0);
}

// Whether the input's clock and pixels stay within the budget, at the most each line can cost: `settle`
// ticks up to ten seconds, `shot` renders the screen once and `compare` twice (the screen and its mark-up).
bool WithinBudget(std::string_view text) {
    double clock = 0, pixels = 0, screen = 960.0 * 640.0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::vector<reef::app::Word> words;
        try {
            words = reef::app::SplitLine(line);
        } catch (const reef::app::LineError&) {
            continue;
        }
        if (words.empty() || words[0].quoted) continue;
        const std::string& command = words[0].text;
        if (command == "tick") clock += Ms(words, 1, 0);
        if (command == "drag") clock += Ms(words, 5, 200);
        if (command == "swipe") clock += Ms(words, 5, 200);
        if (command == "settle") clock += 10000;
        if (command == "screen" && words.size() >= 3)
            screen = double(reef::app::ReadNumber(words[1].text, "W", nullptr).value_or(0)) *
                     double(reef::app::ReadNumber(words[2].text, "H", nullptr).value_or(0));
        if (command == "shot") pixels += std::max(screen, kPixelsARender);
        if (command == "compare") pixels += 2 * std::max(screen, kPixelsARender);
        if (clock > kClockBudgetMs || pixels > kPixelBudget) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TempFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!WithinBudget(text)) return -1; // not kept in the corpus
    std::ostringstream out, err;
    reef::app::ScenarioRunner runner(out, err, (folder.path / "shots").string());
    reef::app::AddExtraCommands(runner);
    runner.RunText(text, (folder.path / "scenario" / "fuzz.scenario").string());
    folder.Empty();
    return 0;
}
