// The subcommands of reefui, one function each; app.cpp dispatches to them. Each answers --help with its
// usage and options (status 0) and a usage error with one line of usage (status 2).
#pragma once

namespace reef::app {

int PanelsMain(int argc, char** argv); // reefui panels
int DumpMain(int argc, char** argv);   // reefui dump TAG|NAME [--view VIEW] [STEP...]
int RunMain(int argc, char** argv);    // reefui run FILE|DIR...
int ShotMain(int argc, char** argv);   // reefui shot VIEW FILE.png
int PlayMain(int argc, char** argv);   // reefui play
int TourMain(int argc, char** argv);   // reefui tour [--out DIR]
int NamesMain(int argc, char** argv);  // reefui names [GROUP|TEXT]

} // namespace reef::app
