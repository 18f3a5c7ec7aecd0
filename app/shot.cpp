#include "app/commands.h"

#include <cstdio>

namespace reef::app {

int ShotMain(int, char**) {
    std::fprintf(stderr, "reefui shot: not built yet\n");
    return 2;
}

} // namespace reef::app
