// The reefui command: tour, play, run, dump, panels, shot.
#pragma once

namespace reef::app {

int Main(int argc, char** argv);

} // namespace reef::app
