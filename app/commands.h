// The subcommands of reefui, one function each; app.cpp dispatches to them.
#pragma once

namespace reef::app {

int PanelsMain(int argc, char** argv); // reefui panels
int DumpMain(int argc, char** argv);   // reefui dump TAG|NAME
int RunMain(int argc, char** argv);    // reefui run FILE...
int ShotMain(int argc, char** argv);   // reefui shot VIEW FILE.png
int PlayMain(int argc, char** argv);   // reefui play
int TourMain(int argc, char** argv);   // reefui tour [--out DIR]

} // namespace reef::app
