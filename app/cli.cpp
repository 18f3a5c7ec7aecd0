/*
 * Turns a command's words into options and positionals by matching them against its Usage, and
 * builds the help and error texts from that same Usage. Parse stores options under their long
 * names, which is what Has and Get look up, and it records a problem as text instead of printing
 * or exiting, so the caller checks help first, then error. An unknown option is compared with the
 * known names through DidYouMean, which words what Closest picks by edit distance. DidYouMean
 * takes any list of names, so other lookups can use it too.
 */
#include "app/cli.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace reef::app::cli {

bool Parsed::Has(std::string_view name) const {
    for (const auto& [key, value] : options)
        if (key == name) return true;
    return false;
}

// Searches from the back, so with `--out a --out b` the answer is "b". A flag is stored with an
// empty value, so Has is the way to ask for one.
std::string Parsed::Get(std::string_view name, std::string absent) const {
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->first == name) return it->second;
    return absent;
}

namespace {

const Option* FindOption(const Usage& usage, std::string_view word) {
    for (const Option& option : usage.options)
        if (option.name == word || (!option.alias.empty() && option.alias == word)) return &option;
    return nullptr;
}

// `--help` is handled by Parse itself and stands in no Usage, so it is added here to let a
// mistyped `--hlep` be answered with it.
std::vector<std::string_view> OptionNames(const Usage& usage) {
    std::vector<std::string_view> names{"--help"};
    for (const Option& option : usage.options) names.push_back(option.name);
    return names;
}

} // namespace

Parsed Parse(const Usage& usage, int argc, char** argv) {
    Parsed parsed;
    // Only the first problem is kept. Parsing goes on after it, so a later `--help` is still
    // noticed.
    auto fail = [&](std::string message) {
        if (parsed.error.empty()) parsed.error = std::move(message);
    };
    bool words_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // A lone "-" and an empty word are too short to be options and count as positionals. A
        // dash followed by a digit does too, so `-5` needs no `--` before it.
        if (words_only || word.size() < 2 || word[0] != '-' || (word[1] >= '0' && word[1] <= '9')) {
            parsed.positional.emplace_back(word); // a word, or a negative number
            continue;
        }
        if (word == "--") {
            words_only = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            parsed.help = true;
            continue;
        }
        std::string_view name = word;
        std::optional<std::string> value;
        // Only the first '=' splits, so `--set=a=b` gives name `--set` and value "a=b". `--set=`
        // gives a value that is present but empty, which is different from none.
        if (const size_t eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
            name = word.substr(0, eq);
            value = std::string(word.substr(eq + 1));
        }
        const Option* option = FindOption(usage, name);
        // A short alias may carry its value: -j4.
        if (!option && !word.starts_with("--") && word.size() > 2) {
            // Only an alias that takes a value may be joined to more text. For a flag the match is
            // dropped again, so `-ab` is reported as unknown and not read as `-a`.
            option = FindOption(usage, word.substr(0, 2));
            if (option && !option->value.empty())
                value = std::string(word.substr(2));
            else
                option = nullptr;
        }
        if (!option) {
            const std::vector<std::string_view> names = OptionNames(usage);
            fail("unknown option " + std::string(name) + DidYouMean(name, names));
            continue;
        }
        if (option->value.empty()) {
            if (value) fail(std::string(option->name) + " takes no value");
            parsed.options.emplace_back(option->name, "");
            continue;
        }
        if (!value) {
            if (i + 1 >= argc) {
                fail(std::string(option->name) + " needs " + std::string(option->value));
                continue;
            }
            // The next word is taken whatever it looks like, even one that begins with a dash, and
            // ++i keeps the loop from reading it again.
            value = argv[++i];
        }
        parsed.options.emplace_back(option->name, std::move(*value));
    }
    return parsed;
}

std::string HelpText(const Usage& usage) {
    std::string text = "usage: reefui " + std::string(usage.command);
    if (!usage.synopsis.empty()) text += " " + std::string(usage.synopsis);
    text += "\n\n" + std::string(usage.summary) + "\n";
    if (!usage.options.empty()) {
        text += "\noptions:\n";
        // Ten is the length of "--help, -h", the last row. The width never goes below it, so
        // `width + 2 - 10` cannot wrap around.
        size_t width = 10;
        auto left = [](const Option& o) {
            std::string s = o.alias.empty() ? "" : std::string(o.alias) + ", ";
            s += std::string(o.name);
            if (!o.value.empty()) s += " " + std::string(o.value);
            return s;
        };
        // All the left sides are measured before any row is written, since the longest one sets
        // the column where every help text starts.
        for (const Option& o : usage.options) width = std::max(width, left(o).size());
        for (const Option& o : usage.options) {
            std::string l = left(o);
            // A help of several lines goes on under its first, not at the margin.
            std::string help(o.help);
            // The help column is width + 4: two spaces of margin, the padded left side and two
            // more spaces. Searching on from at + 1 steps past the newline just handled.
            for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1))
                help.insert(at + 1, width + 4, ' ');
            text += "  " + l + std::string(width + 2 - l.size(), ' ') + help + "\n";
        }
        text += "  --help, -h" + std::string(width + 2 - 10, ' ') + "this page\n";
    }
    if (!usage.more.empty()) text += "\n" + std::string(usage.more);
    if (!text.ends_with("\n")) text += "\n";
    return text;
}

int Help(const Usage& usage) {
    std::fputs(HelpText(usage).c_str(), stdout);
    return 0;
}

int UsageError(const Usage& usage, const std::string& problem) {
    std::string synopsis(usage.synopsis);
    std::fprintf(stderr, "reefui %.*s: %s\nusage: reefui %.*s%s%s\n(reefui %.*s --help tells more)\n",
                 int(usage.command.size()), usage.command.data(), problem.c_str(), int(usage.command.size()),
                 usage.command.data(), synopsis.empty() ? "" : " ", synopsis.c_str(),
                 int(usage.command.size()), usage.command.data());
    return 2;
}

namespace {

// Letters compare without case: `gs_view_shop` is one typo away from nothing.
char Fold(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Levenshtein distance held in one row. Before step i, row[j] is the distance from the first i - 1
// letters of a to the first j of b; `diagonal` saves the value that the previous column overwrote.
// "shp" against "SHOP" gives 1, for the one letter missing.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace

std::vector<std::string> Closest(std::string_view word, std::span<const std::string_view> names,
                                 size_t count) {
    // Words of up to 8 letters allow 2 edits; one of 12 letters allows 4.
    const size_t limit = std::max<size_t>(2, word.size() / 3);
    std::vector<std::pair<size_t, std::string_view>> near;
    for (std::string_view name : names) {
        if (name == word) continue;
        // No edit distance is smaller than the difference in length: a word far longer than a name is not
        // measured against it at all (a pasted line would otherwise cost its length times every name's).
        const size_t gap = word.size() > name.size() ? word.size() - name.size() : name.size() - word.size();
        // A gap over the limit gives limit + 1, which is dropped below unless the prefix rule
        // lowers it. "TAG_OPT" has limit 2; "TAG_OPTION" is 3 letters longer and gets 3, then the
        // prefix rule brings it to 2 and it stays.
        size_t d = gap > limit ? limit + 1 : EditDistance(word, name);
        // A word that a name begins with is close however much is left to type.
        if (word.size() >= 3 && name.size() > word.size() &&
            EditDistance(word, name.substr(0, word.size())) == 0)
            d = std::min(d, limit);
        if (d <= limit) near.emplace_back(d, name);
    }
    // A stable sort leaves names of equal distance in the order the caller listed them.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    // The nearest alone: a name one edit away makes those three edits away noise.
    const size_t best = near.empty() ? 0 : near.front().first;
    for (const auto& [d, name] : near) {
        if (d > best) break;
        if (closest.size() == count) break;
        // A name listed twice is suggested once, and the repeat does not use up a place in
        // `count`.
        if (std::find(closest.begin(), closest.end(), name) == closest.end()) closest.emplace_back(name);
    }
    return closest;
}

std::string DidYouMean(std::string_view word, std::span<const std::string_view> names) {
    const std::vector<std::string> closest = Closest(word, names);
    if (closest.empty()) return {};
    std::string text = " (did you mean ";
    for (size_t i = 0; i < closest.size(); ++i) {
        // Three names read "A, B or C", two read "A or B".
        if (i) text += i + 1 == closest.size() ? " or " : ", ";
        text += closest[i];
    }
    return text + "?)";
}

bool ColourFor(FILE* stream) {
    const char* no_colour = std::getenv("NO_COLOR");
    if (no_colour && *no_colour) return false;
    return isatty(fileno(stream));
}

} // namespace reef::app::cli
