// The tour: the stand-in game played by touches from the logo through every view.
#pragma once

#include <string>
#include <vector>

namespace reef::app {

struct TourShot {
    std::string name, file, stack;
    double time = 0;                   // seconds on the host's clock
    std::string problem;               // what the screen did not show that it should, if anything
    std::vector<std::string> findings; // the layout check's, one line each
    std::string marked;                // a copy of the picture with the findings marked, when there are any
};

struct TourResult {
    int status = 0; // 0 every screen reached and clean, 1 one was not reached or has layout findings,
                    // 2 the data could not be read
    std::string error;
    std::vector<TourShot> shots;
    size_t findings = 0; // layout findings over every screen
};

/// Plays the tour; with `write_files`, a PNG per screen and index.html in `out_dir`. With `check_layout`,
/// each screen is drawn and the layout check run on it (app/layout.h).
TourResult RunTour(const std::string& out_dir, bool write_files, bool check_layout = true);

} // namespace reef::app
