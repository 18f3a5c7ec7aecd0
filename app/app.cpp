/*
 * Turns the words after `reefui` into a call of one subcommand, a listing or an error. The lookup,
 * the listing and the suggestions for a mistyped name all read one table, so a new command needs a
 * row there and no change to the dispatch. Main answers the global options and `help` itself, then
 * looks the word up and passes on the rest of the line. Status 2 marks a line that could not be
 * understood, 0 a page that was asked for; otherwise the subcommand's own status is returned.
 */
#include "app/app.h"

#include "app/cli.h"
#include "app/commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace reef::app {

namespace {

struct Subcommand {
    std::string_view name;
    int (*main)(int argc, char** argv);
    std::string_view synopsis; // after "reefui"
    std::string_view summary;
};

// The listing follows this order. `help` has no function because Main handles it before the
// lookup; its row is here so that the listing and the suggestions include it.
constexpr Subcommand kSubcommands[] = {
    {"tour", TourMain, "tour [--out DIR] [--script FILE] [--against DIR]", "visit every view by touches"},
    {"play", PlayMain, "play [--view VIEW] [--record FILE]", "play in a window"},
    {"run", RunMain, "run [OPTIONS] FILE|DIR...", "run scenario files"},
    {"shot", ShotMain, "shot VIEW FILE.png [STEP...]", "render a view to a PNG"},
    {"dump", DumpMain, "dump TAG|NAME [--view VIEW] [STEP...]", "print a panel's element tree"},
    {"panels", PanelsMain, "panels", "list the panel definitions"},
    {"names", NamesMain, "names [GROUP|TEXT]", "list the constant names"},
    {"help", nullptr, "help [COMMAND]", "a command's options"},
};

void Overview(FILE* to) {
    std::fprintf(to, "usage: reefui COMMAND [ARGS...]\n\nthe screen layer of the aquarium game, "
                     "its tour, window and scenario runner\n\ncommands:\n");
    size_t width = 0;
    // The longest synopsis sets the column: tour's 48 characters, to which the shorter ones are
    // padded. The precision in %-*.*s bounds the read, since a string_view need not end in a null.
    for (const Subcommand& sub : kSubcommands) width = std::max(width, sub.synopsis.size());
    for (const Subcommand& sub : kSubcommands)
        std::fprintf(to, "  reefui %-*.*s   %.*s\n", int(width), int(sub.synopsis.size()),
                     sub.synopsis.data(), int(sub.summary.size()), sub.summary.data());
    std::fprintf(to, "\nreefui COMMAND --help tells a command's options; reefui --version its version.\n");
}

std::vector<std::string_view> CommandNames() {
    std::vector<std::string_view> names;
    for (const Subcommand& sub : kSubcommands) names.push_back(sub.name);
    return names;
}

// Skips rows without a function, so a caller may call `main` through any result that is not null.
const Subcommand* Find(std::string_view name) {
    for (const Subcommand& sub : kSubcommands)
        if (sub.name == name && sub.main) return &sub;
    return nullptr;
}

int Unknown(std::string_view name) {
    if (name.starts_with("-")) {
        const std::vector<std::string_view> options{"--help", "--version"};
        std::fprintf(stderr, "reefui: unknown option %.*s%s\n(reefui --help lists the commands)\n",
                     int(name.size()), name.data(), cli::DidYouMean(name, options).c_str());
        return 2;
    }
    const std::vector<std::string_view> names = CommandNames();
    std::fprintf(stderr, "reefui: unknown command \"%.*s\"%s\n(reefui --help lists the commands)\n",
                 int(name.size()), name.data(), cli::DidYouMean(name, names).c_str());
    return 2;
}

// reefui help [COMMAND]: the overview, or the command's own --help.
int HelpMain(int argc, char** argv) {
    if (argc < 2) {
        Overview(stdout);
        return 0;
    }
    if (argc > 2) {
        std::fprintf(stderr, "reefui help: one command at a time\nusage: reefui help [COMMAND]\n");
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "help") {
        Overview(stdout);
        return 0;
    }
    const Subcommand* sub = Find(name);
    if (!sub) return Unknown(name);
    // Runs the command as if `reefui NAME --help` had been typed, down to the null that ends argv.
    // The strings are local copies because argv holds writable char pointers, and they outlive the
    // call.
    std::string command(name), flag = "--help";
    char* args[] = {command.data(), flag.data(), nullptr};
    return sub->main(2, args);
}

} // namespace

// Each subcommand receives its own name as argv[0], so it reads its arguments from argv[1].
int Main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "reefui: which command?\nusage: reefui COMMAND [ARGS...]\n"
                             "(reefui --help lists the commands)\n");
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") {
        Overview(stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("reefui %s\n", REEFUI_VERSION);
        return 0;
    }
    if (name == "help") return HelpMain(argc - 1, argv + 1);
    if (const Subcommand* sub = Find(name)) return sub->main(argc - 1, argv + 1);
    return Unknown(name);
}

} // namespace reef::app
