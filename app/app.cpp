#include "app/app.h"

#include "app/commands.h"

#include <cstdio>
#include <string_view>

namespace reef::app {

namespace {

struct Subcommand {
    std::string_view name;
    int (*main)(int argc, char** argv);
    std::string_view usage;
};

constexpr Subcommand kSubcommands[] = {
    {"panels", PanelsMain, "panels                      list the registered panel definitions"},
    {"dump", DumpMain, "dump TAG|NAME               print a panel's element tree after boot"},
    {"run", RunMain, "run [--shots DIR] FILE...   run scenario files"},
    {"shot", ShotMain, "shot VIEW FILE.png          render a view to a PNG"},
    {"play", PlayMain, "play                        play in a window"},
    {"tour", TourMain, "tour [--out DIR]            visit every view"},
};

int Usage() {
    std::fprintf(stderr, "usage: reefui COMMAND [ARGS...]\n");
    for (const Subcommand& sub : kSubcommands)
        std::fprintf(stderr, "  reefui %.*s\n", int(sub.usage.size()), sub.usage.data());
    return 2;
}

} // namespace

// Each subcommand receives its own name as argv[0], so it reads its arguments from argv[1].
int Main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view name = argv[1];
    for (const Subcommand& sub : kSubcommands)
        if (sub.name == name) return sub.main(argc - 1, argv + 1);
    std::fprintf(stderr, "reefui: unknown command \"%s\"\n", argv[1]);
    return Usage();
}

} // namespace reef::app
