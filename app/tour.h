// The tour: the stand-in game played by touches from the logo through every view.
#pragma once

#include "host/languages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace reef {
class UIHost;
namespace game {
class StandInGame;
}
namespace render {
class Renderer;
}
} // namespace reef

namespace reef::app {

struct TourShot {
    std::string name, file, stack;
    double time = 0;                // seconds on the host's clock
    std::string problem;            // what the screen did not show that it should, if anything
    std::vector<std::string> steps; // what was done since the screen before, in words
    std::string changed; // against an earlier tour: the difference picture, "new", "unreadable", or nothing
    std::vector<std::string> findings; // the layout check's, one line each (app/layout.h)
    std::string marked;                // a copy of the picture with the findings marked, when there are any
    int view = 0;                      // the game's view state then (GS_VIEW_NONE before the game is in)
    std::vector<std::string> texts;    // every text the screen paints, in painting order (drawn screens)
};

struct TourResult {
    int status = 0; // 0 every screen reached and clean, 1 one was not reached or has layout findings,
                    // 2 the data could not be read
    std::string error;
    std::vector<TourShot> shots;
    std::vector<std::string> script; // the tour as a scenario, one line each
    uint32_t roles = 0;              // bit r: a frame of Role r was drawn on some screen
    size_t findings = 0;             // layout findings over every screen drawn
};

/// The tour as a scenario file's lines, a header first: `reefui run` replays it, each screen held by a
/// `compare` with its picture in `references` (a folder relative to the script's).
std::vector<std::string> TourScript(const TourResult& result, const std::string& references);

/// Told after every tick of the host's clock, as a window would draw a frame.
using TourFrame = std::function<void(const UIHost& host, const game::StandInGame& game)>;

/// Plays the tour; with `write_files`, a PNG per screen, index.html and texts.tsv in `out_dir`, and with
/// `against` the screens that differ from an earlier tour's in that folder marked (a NAME.diff.png beside
/// each); with `labels`, each placeholder's sheet and frame written in its corner. With `renderer`, every
/// screen is drawn with it (and written only with `write_files`), so that one renderer and its caches can
/// serve tour after tour. Every screen drawn is checked by the layout check (app/layout.h). `on_frame`, if
/// any, is told of every frame. The game speaks `language` (English unless given); the pictures are drawn
/// at `pixels_per_point`.
TourResult RunTour(const std::string& out_dir, bool write_files, const std::string& against = {},
                   bool labels = false, render::Renderer* renderer = nullptr, const TourFrame& on_frame = {},
                   const LanguageChoice* language = nullptr, float pixels_per_point = 1);

} // namespace reef::app
