// The command line of every reefui command: one description of a command's options gives its parser, its
// `--help` page and its one-line usage error, and names that are close to an unknown word are suggested.
//
// A command describes itself once in a Usage and reads its words with Parse:
//
//     const cli::Usage usage{"run", "[OPTIONS] FILE|DIR...", "run scenario files", {{"--shots", "DIR",
//     "..."}}}; cli::Parsed args = cli::Parse(usage, argc, argv); if (args.help) return cli::Help(usage); if
//     (!args.error.empty()) return cli::UsageError(usage, args.error);
//
// Adding an option is one line in the Usage; the parser, the help page and the suggestions follow from it.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reef::app::cli {

struct Option {
    std::string_view name;       // "--shots"
    std::string_view value;      // what it takes, as the help shows it ("DIR"); empty for a flag
    std::string_view help;       // one line
    std::string_view alias = {}; // a short form ("-j"), if any
};

struct Usage {
    std::string_view command;  // "run"
    std::string_view synopsis; // the words after the command: "[OPTIONS] FILE|DIR..."
    std::string_view summary;  // what the command does, one line
    std::vector<Option> options;
    std::string_view more = {}; // said after the options: the words the command reads, examples, keys
};

struct Parsed {
    bool help = false; // --help or -h was given
    std::string error; // what is wrong with the words, if anything
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options; // in the order given, by their long names

    bool Has(std::string_view name) const;
    /// The last value given for the option, or `absent`.
    std::string Get(std::string_view name, std::string absent = {}) const;
};

/// Reads argv[1..argc) against the usage (argv[0] is the command's own name). `--name VALUE`,
/// `--name=VALUE`, the alias followed by its value (`-j 4`, `-j4`), flags, and `--` before words that
/// begin with a dash are understood; `--help` and `-h` anywhere ask for the help page.
Parsed Parse(const Usage& usage, int argc, char** argv);

/// The help page: usage, summary, the options, the rest.
std::string HelpText(const Usage& usage);
/// Prints the help page on standard output; answers 0.
int Help(const Usage& usage);
/// Prints "reefui CMD: PROBLEM", the usage line and where to read more on standard error; answers 2.
int UsageError(const Usage& usage, const std::string& problem);

/// The closest names to `word`, best first, at most `count`: those within an edit distance that a typo
/// makes (a third of the word's length, at least two), or that begin with the word.
std::vector<std::string> Closest(std::string_view word, std::span<const std::string_view> names,
                                 size_t count = 3);
/// " (did you mean A or B?)", or nothing when no name is close.
std::string DidYouMean(std::string_view word, std::span<const std::string_view> names);

/// Whether `stream` (stdout or stderr) takes colour: a terminal, and NO_COLOR unset or empty.
bool ColourFor(FILE* stream);

} // namespace reef::app::cli
