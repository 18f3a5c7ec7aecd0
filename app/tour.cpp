#include "app/commands.h"

namespace reef::app {

// Until the tour exists, the main job lists the registered panels.
int TourMain(int argc, char** argv) { return PanelsMain(argc, argv); }

} // namespace reef::app
