// The README's reference of the scenario language against the commands a file runs with: every command of
// the table is documented, and every command documented is one the table knows.
#include "app/scenario.h"
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace reef::app {
namespace {

// The first cell's commands of every row of the section's command tables (those headed "| command |
// effect |" or "| command | holds when |"; the flags, the findings and reefui's other commands are tables
// of other things), each as written: `pop TAG` · `raise TAG` gives "pop TAG" and "raise TAG".
std::vector<std::string> DocumentedCommands(const std::string& readme) {
    std::vector<std::string> documented;
    std::istringstream in(readme);
    bool in_section = false, in_table = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) in_section = line == "## The scenario language";
        if (!in_section) continue;
        if (!line.starts_with("|")) {
            in_table = false;
            continue;
        }
        if (line == "| command | effect |" || line == "| command | holds when |") {
            in_table = true;
            continue;
        }
        if (!in_table || line.starts_with("|---")) continue;
        std::string cell = line.substr(1);
        // The cell ends at the first | that is not written \|.
        for (size_t i = 0; i < cell.size(); ++i)
            if (cell[i] == '|' && (i == 0 || cell[i - 1] != '\\')) {
                cell.resize(i);
                break;
            }
        for (size_t open = cell.find('`'); open != std::string::npos;) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            std::string written;
            for (size_t i = open + 1; i < close; ++i)
                if (!(cell[i] == '\\' && i + 1 < close && cell[i + 1] == '|')) written += cell[i];
            documented.push_back(written);
            open = cell.find('`', close + 1);
        }
    }
    return documented;
}

TEST(ScenarioReference, TheReadmeDocumentsEveryCommandOfTheTableAndNoOther) {
    const std::string readme = tests::ReadFile(REEFUI_TEST_DIR "/../README.md");
    ASSERT_FALSE(readme.empty()) << "cannot read README.md";

    std::ostringstream out, err;
    ScenarioRunner runner(out, err);
    AddExtraCommands(runner);
    ScenarioRun run("reference", ".", out, err);
    const CommandTable table = runner.Commands(run);

    // A documented command is found as a line's command is: its first two words, else its first.
    std::set<std::string> found;
    std::string unknown;
    for (const std::string& written : DocumentedCommands(readme)) {
        const std::vector<Word> words = SplitLine(written);
        size_t used = 0;
        if (!table.Find(words, &used)) {
            unknown += "\n  `" + written + "`";
            continue;
        }
        found.insert(words[0].text + (used == 2 ? " " + words[1].text : ""));
    }
    std::string undocumented;
    for (const std::string& name : table.Names())
        if (!found.contains(name)) undocumented += "\n  " + name;

    EXPECT_EQ(unknown, "") << "the README documents commands the runner does not know";
    EXPECT_EQ(undocumented, "") << "commands missing from the README's scenario language";
}

} // namespace
} // namespace reef::app
