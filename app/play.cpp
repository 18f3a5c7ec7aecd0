#include "app/commands.h"

#include <cstdio>

namespace reef::app {

int PlayMain(int, char**) {
    std::fprintf(stderr, "reefui play: the window is not built yet\n");
    return 2;
}

} // namespace reef::app
