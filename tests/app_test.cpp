// The reefui command's listings and the scenario runner: how lines are read, what each status means, and
// the messages a scenario writer sees.
#include "app/app.h"
#include "app/cli.h"
#include "app/commands.h"
#include "app/listing.h"
#include "app/scenario.h"
#include "render/render.h"
#include "tests/test_files.h"
#include "ui/bind_ui_files.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace reef::app {
namespace {

namespace fs = std::filesystem;

// Splits at newlines. A final newline ends the last line and adds no empty one, so "a\nb\n" gives
// two lines and an empty text none; the tests that count lines rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Panels, ListsEveryDefinitionInRegistrationOrderWithWhoOpensIt) {
    std::ostringstream out;
    ListPanels(out);
    const std::vector<std::string> lines = Lines(out.str());
    const auto catalogue = PanelCatalogue();
    ASSERT_EQ(lines.size(), catalogue.size() + 2) << out.str(); // a heading, a row each, the count
    EXPECT_EQ(lines.back(), "39 definitions");
    // Row i stands at line i + 1, below the heading. The blanks on both sides make the name match
    // as a whole word: " g_feed " is not found in the row of g_feed_info.
    for (size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_NE(lines[i + 1].find(std::string(" ") + catalogue[i].name + " "), std::string::npos)
            << lines[i + 1];

    // Answers the first line that holds the name between blanks, or an empty string. An empty line
    // holds no tag and ends with no opener, so a name missing from the listing fails both checks
    // below without stopping the test.
    auto row = [&](std::string_view name) -> std::string {
        for (const std::string& line : lines)
            if (line.find(std::string(" ") + std::string(name) + " ") != std::string::npos) return line;
        return "";
    };
    const struct {
        std::string_view name, tag, who;
    } cases[] = {
        {"maintitle", "TAG_MAINTITLE (1)", "OpenPanel_Title"},
        {"join_login", "TAG_LOGIN (2)", "OpenPanel_Title"},
        {"g_shop", "TAG_SHOP (4)", "OpenPanel_Game"},
        {"g_help", "TAG_HELP_POPUP (33)", "OpenPanel_Game"},
        {"g_cross_bottle_popup", "TAG_CROSS_BOTTLE_POPUP (36)", "OpenPanel_Game"},
        {"g_feed", " - ", "registered, opened by nobody"},
        {"g_feed_info", " - ", "registered, opened by nobody"},
        {"test", " - ", "debug, never opened"},
        {"g_popup_ok", " - ", "host (popup)"},
        {"g_logo", " - ", "host (popup)"},
        {"g_levelup", " - ", "host (popup)"},
    };
    for (const auto& c : cases) {
        const std::string line = row(c.name);
        EXPECT_NE(line.find(c.tag), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(c.who)) << line;
    }

    // What the listing calls a host popup is one: opened under a host tag, its root carries IE_POPUP.
    Session session;
    session.Regist();
    int popups = 0;
    for (const auto& definition : catalogue) {
        if (!row(definition.name).ends_with("host (popup)")) continue;
        ++popups;
        // Asked anew for each popup, so that FindPanel answers the panel just opened. The ASSERT
        // stands before the check of the flag because that check follows the pointer.
        const int tag = session.host.NextHostTag();
        session.host.OpenUIPanel(definition.name, tag);
        ASSERT_NE(session.host.FindPanel(tag), nullptr) << definition.name;
        EXPECT_TRUE(session.host.FindPanel(tag)->popup) << definition.name;
    }
    // Without this count the loop would also pass when the listing calls nothing a host popup.
    // Like the 39 above, it changes with the definitions.
    EXPECT_EQ(popups, 10);
}

// Runs the reefui command in this process, keeping what it printed.
struct Said {
    int status;
    std::string out, err;
};

// Runs Main with the program's name in argv[0], so Command({"run", "--help"}) passes an argc of 3.
// The words are not copied: argv points at the caller's strings, which outlive the call.
// Googletest allows one capture of a stream at a time, so both are ended here and a later call can
// begin its own.
Said Command(std::vector<const char*> args) {
    std::vector<char*> argv{const_cast<char*>("reefui")};
    for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = Main(int(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {status, std::move(out), std::move(err)};
}

// Three ways of asking, `reefui run --help`, `reefui run -h` and `reefui help run`, must print the
// same text with status 0. The first is checked for its content, the other two are compared with
// it.
TEST(CommandLine, EveryCommandAnswersHelpWithItsUsageAndOptions) {
    for (const char* command : {"tour", "play", "run", "shot", "dump", "panels", "names"}) {
        const Said help = Command({command, "--help"});
        EXPECT_EQ(help.status, 0) << command << ": " << help.err;
        EXPECT_EQ(help.out.find(std::string("usage: reefui ") + command), 0u) << help.out;
        EXPECT_EQ(help.err, "") << command;
        const Said h = Command({command, "-h"});
        EXPECT_EQ(h.status, 0) << command;
        EXPECT_EQ(h.out, help.out) << command;
        const Said asked = Command({"help", command});
        EXPECT_EQ(asked.status, 0) << command;
        EXPECT_EQ(asked.out, help.out) << command;
        // Every line of the options stands under them, a help of several lines too.
        const size_t options = help.out.find("\noptions:\n");
        if (options == std::string::npos) continue;
        // The heading searched for is 10 characters long with its two newlines, so the reading
        // begins at the first option. It stops at the first blank line, so what a help says after
        // its options may stand at the margin.
        std::istringstream lines(help.out.substr(options + 10));
        for (std::string line; std::getline(lines, line) && !line.empty();)
            EXPECT_TRUE(line.starts_with("  ")) << command << ": " << line;
    }
    EXPECT_NE(Command({"run", "--help"}).out.find("--junit FILE"), std::string::npos);
    EXPECT_NE(Command({"shot", "--help"}).out.find("--tap TAG:ID"), std::string::npos);
    for (const char* overview : {"--help", "-h", "help"}) {
        const Said said = Command({overview});
        EXPECT_EQ(said.status, 0) << overview;
        EXPECT_NE(said.out.find("reefui run [OPTIONS] FILE|DIR..."), std::string::npos) << said.out;
    }
    const Said version = Command({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("reefui ") + REEFUI_VERSION + "\n");
}

// Words that cannot be understood end with status 2 and three lines on stderr: what was wrong, the
// usage, and where help is. The table gives the beginning of the first line, so a row can end in
// an open "(did you mean GS_VIEW_SHOP" and leave further suggestions unsaid.
TEST(CommandLine, AUsageErrorIsOneLineOfUsageAndAPointerToHelp) {
    const struct {
        std::vector<const char*> args;
        const char* first_line;
    } cases[] = {
        {{"panels", "extra"}, "reefui panels: takes no words"},
        {{"run"}, "reefui run: which files or folders?"},
        {{"run", "--shots"}, "reefui run: --shots needs DIR"},
        {{"run", "--fast", "a.scenario"}, "reefui run: unknown option --fast"},
        {{"run", "--filtr", "x", "a.scenario"},
         "reefui run: unknown option --filtr (did you mean --filter?)"},
        {{"run", "-j", "0", "a.scenario"},
         "reefui run: -j wants a number of processes from 1 to 1024, not '0'"},
        {{"run", "--update", "--ci", "a.scenario"}, "reefui run: --update and --ci are opposites"},
        {{"dump"}, "reefui dump: expected one TAG or NAME"},
        {{"shot", "GS_VIEW_SHOPP", "x.png"},
         "reefui shot: \"GS_VIEW_SHOPP\": VIEW must be a whole number or a constant name (did you mean "
         "GS_VIEW_SHOP"},
        {{"shot", "GS_VIEW_BASE", "x.png", "--tap", "TAG_BASEMENUU:2000"},
         "reefui shot: \"TAG_BASEMENUU\": TAG must be a whole number or one of the TAG_ names (reefui names "
         "tags lists them) (did you mean TAG_BASEMENU"},
        {{"shot", "GS_VIEW_BASE", "x.png", "--push", "GS_VIEW_SHOP"},
         "reefui shot: \"GS_VIEW_SHOP\": GS_VIEW_SHOP is no tag: TAG must be"},
        {{"tour", "--outt", "x"}, "reefui tour: unknown option --outt (did you mean --out?)"},
    };
    for (const auto& c : cases) {
        const Said said = Command(c.args);
        EXPECT_EQ(said.status, 2) << c.first_line;
        const std::vector<std::string> lines = Lines(said.err);
        ASSERT_EQ(lines.size(), 3u) << said.err;
        EXPECT_EQ(lines[0].find(c.first_line), 0u) << said.err;
        EXPECT_EQ(lines[1].find("usage: reefui "), 0u) << said.err;
        EXPECT_TRUE(lines[2].ends_with("--help tells more)")) << said.err;
    }
    // The first pair settles the type of the list, two C strings, and the others are built to it.
    // An empty second string means that no suggestion may follow: for "swim" the text looked for
    // is `unknown command "swim"` and then at once the newline, while for "rn" the suggestion
    // stands between them.
    for (const auto& [word, suggestion] : {std::pair{"rn", "(did you mean run?)"}, {"swim", ""}, {"", ""}}) {
        const Said said = Command({word});
        EXPECT_EQ(said.status, 2) << word;
        const std::string said_first = std::string("unknown command \"") + word + "\"" +
                                       (*suggestion ? std::string(" ") + suggestion : "") + "\n";
        EXPECT_NE(said.err.find(said_first), std::string::npos) << said.err;
        EXPECT_NE(said.err.find("reefui --help"), std::string::npos) << said.err;
    }
    EXPECT_EQ(Command({}).status, 2);
    // Before a command, a word with a dash is one of reefui's own options.
    const Said option = Command({"--versoin"});
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.err.find("reefui: unknown option --versoin (did you mean --version?)\n"), 0u)
        << option.err;
}

TEST(Names, ListsEachGroupWithValuesAndSuggestsForAnUnknownWord) {
    const Said views = Command({"names", "views"});
    EXPECT_EQ(views.status, 0);
    const std::vector<std::string> lines = Lines(views.out);
    EXPECT_EQ(lines.at(0).find("views:"), 0u);
    EXPECT_NE(views.out.find("  GS_VIEW_SHOP "), std::string::npos);
    EXPECT_EQ(views.out.find("TAG_SHOP"), std::string::npos);
    // Looks at the end of GS_VIEW_SHOP's row for its value. The loop by itself would pass with no
    // such row; the search above has already shown that there is one.
    for (const std::string& line : lines) {
        if (line.find("GS_VIEW_SHOP ") == std::string::npos) continue;
        EXPECT_TRUE(line.ends_with(" " + std::to_string(GS_VIEW_SHOP))) << line;
    }
    // Every constant is in some group.
    const Said all = Command({"names"});
    for (std::string_view name : ConstantNames())
        EXPECT_NE(all.out.find("  " + std::string(name) + " "), std::string::npos) << name;
    // Any other word lists the names that hold it.
    const Said shop = Command({"names", "shop_type"});
    EXPECT_EQ(shop.status, 0);
    EXPECT_NE(shop.out.find("SHOP_TYPE_MONEY"), std::string::npos);
    const Said typo = Command({"names", "viewz"});
    // Status 1, not the 2 of a usage error: the command was understood, but no name holds the
    // word.
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.err.find("did you mean views"), std::string::npos) << typo.err;
}

// The slips tried are a letter too many, a letter left out and the wrong case. The first answer
// alone is compared, because other names may be near enough to follow it: TAG_BASEMENU_UNDR lies
// one letter from TAG_BASEMENU_UNDER and five from TAG_BASEMENU.
TEST(Names, ClosestNamesAreTheTyposNeighbours) {
    const std::span<const std::string_view> names = ConstantNames();
    const struct {
        const char* word;
        const char* first;
    } cases[] = {
        {"GS_VIEW_SHOPP", "GS_VIEW_SHOP"},
        {"TAG_BASEMENU_UNDR", "TAG_BASEMENU_UNDER"},
        {"gs_view_base", "GS_VIEW_BASE"},
        {"SOUND__Y_BASE_BUTON_01", "SOUND__Y_BASE_BUTTON_01"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> closest = cli::Closest(c.word, names);
        ASSERT_FALSE(closest.empty()) << c.word;
        EXPECT_EQ(closest[0], c.first) << c.word;
    }
    EXPECT_TRUE(cli::Closest("WHOLLY_UNLIKE_ANYTHING", names).empty());
    EXPECT_EQ(cli::DidYouMean("x", names), "");

    // A word far longer than any name is not measured against the names' letters at all: here they lie
    // on a page that cannot be read, so a search over them would end the test.
    const long page = sysconf(_SC_PAGESIZE);
    // A mapping of its own, since protection is set for whole pages: memory from the heap could
    // share its page with other data.
    void* memory = mmap(nullptr, size_t(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    char* letters = static_cast<char*>(memory);
    // Two names end to end, g_shop in bytes 0 to 5 and g_inven in 6 to 12, without a terminator:
    // the views below carry their lengths, and building them reads no letter.
    std::memcpy(letters, "g_shopg_inven", 13);
    // The letters have to be written before the page is closed. From here on a read of it raises a
    // signal that ends the process, so the test shows more than an empty answer: the letters were
    // not looked at.
    ASSERT_EQ(mprotect(memory, size_t(page), PROT_NONE), 0);
    const std::string_view unreadable[] = {{letters, 6}, {letters + 6, 7}};
    // The word is 6 + 3994 = 4000 letters long and begins with a real name, so its length alone
    // has to rule the names out.
    EXPECT_EQ(cli::DidYouMean("g_shop" + std::string(3994, 'p'), unreadable), "");
    munmap(memory, size_t(page));
}

// Every number of the command line is read as a scenario reads its words, and a view is a view state.
TEST(CommandLine, NumbersAreCheckedAsScenarioWordsAre) {
    const std::string png = (fs::temp_directory_path() / "reefui_app_test_numbers.png").string();
    // Several rows hold a number that would pass if it were cut to 32 bits: 4294967296 is 2^32 and
    // would become 0, 4294967297 would become 1, 4294967299 would become 3 and 4294970300 would
    // become 3004. They have to be refused for their range, before a cut value could stand for
    // another tag, ID or count.
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"shot", "999", png}, "\"999\": VIEW must be one of the GS_VIEW_ states"},
        {{"shot", "4294967296", png},
         "\"4294967296\": VIEW must be a whole number from -2147483648 to 2147483647"},
        {{"shot", "GS_VIEW_BASE", png, "--tap", "4294967299:4294970300"},
         "\"4294967299\": TAG must be a whole"},
        {{"shot", "GS_VIEW_BASE", png, "--tap", "TAG_BASEMENU:4294970300"},
         "\"4294970300\": ID must be a whole"},
        {{"shot", "GS_VIEW_BASE", png, "--push", "TAG_SHOP=4294967296"}, "\"4294967296\": V must be a whole"},
        {{"shot", "GS_VIEW_SHOP", png, "--value", "1.5"}, "\"1.5\": V must be a whole number"},
        {{"shot", "GS_VIEW_BASE", png, "--touch", "1,nan"}, "\"nan\": Y must be a finite number"},
        // A number, but one that no float holds: not "must be a number".
        {{"shot", "GS_VIEW_BASE", png, "--touch", "1e39,0"}, "\"1e39\": X is too large (at most 3.4e38)"},
        {{"shot", "GS_VIEW_BASE", png, "--scale", "9"}, "\"9\": S must be at least 0.05 and at most 8.53"},
        // A screen of one pixel, its texts smaller than the text layout can set.
        {{"shot", "GS_VIEW_BASE", png, "--scale", "1e-5"}, "\"1e-5\": S must be at least 0.05"},
        {{"play", "--view", "999"}, "\"999\": VIEW must be one of the GS_VIEW_ states"},
        {{"play", "--view", "4294967297"}, "\"4294967297\": VIEW must be a whole number"},
        {{"play", "--frames", "4294967297"}, "\"4294967297\": N must be a whole number"},
        {{"play", "--frames", "0"}, "\"0\": N must be at least 1"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("reefui")};
        for (const std::string& arg : c.args) argv.push_back(const_cast<char*>(arg.c_str()));
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int status = Main(int(argv.size()), argv.data());
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.said;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(png)) << c.said;
        // Takes away a picture that a failing row may have left, so that the rows after it do not
        // fail for it too.
        fs::remove(png);
    }
}

// A quoted word keeps its blanks and its #, with \" standing for a quote; outside quotes a # ends
// the line. So `"say \"hi\" # here"` is one word with quotes and a # in it. The carriage return of
// a Windows line end is dropped, a line with nothing but a comment gives no words, and "" gives
// one empty word, not none.
TEST(SplitLine, WordsQuotesAndComments) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"tap TAG_SHOP 9000", {"tap", "TAG_SHOP", "9000"}},
        {"  \tpush  4 true\r", {"push", "4", "true"}},
        {"# a comment line", {}},
        {"tick 16 # and a comment after", {"tick", "16"}},
        {"expect text 6 100 \"Lv. ??\"", {"expect", "text", "6", "100", "Lv. ??"}},
        {"set 1 2 text \"say \\\"hi\\\" # here\"", {"set", "1", "2", "text", "say \"hi\" # here"}},
        {"set 1 2 text \"\"", {"set", "1", "2", "text", ""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        for (const Word& w : SplitLine(c.line)) words.push_back(w.text);
        EXPECT_EQ(words, c.words) << c.line;
    }
    // The word remembers that it was quoted, because a quoted word is a text and not a number:
    // `push "4"` is refused further down.
    EXPECT_TRUE(SplitLine("echo \"-\"")[1].quoted);
    EXPECT_THROW(SplitLine("expect text 1 2 \"open"), LineError);
}

// Runs scenario text through a runner, keeping what it printed.
struct Ran {
    ScenarioRunner::Result result;
    std::string out, err;
};

// Runs `text` as a file called t.scenario, the name that the expected messages begin with; the
// text comes from memory, not from disk. The runner and its streams are made anew for each call,
// so runs share no output. An installer is added before the text is read, since a line is matched
// against the known commands before anything runs.
Ran RunScenario(const std::string& text, ScenarioRunner::Installer installer = nullptr) {
    std::ostringstream out, err;
    ScenarioRunner runner(out, err, (fs::temp_directory_path() / "reefui_app_test_shots").string());
    if (installer) runner.AddCommands(installer);
    Ran ran;
    ran.result = runner.RunText(text, "t.scenario");
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

// Reading a file and carrying it out are two passes, and these lines fail in the first: an unknown
// word, a missing or surplus one, a number out of range or not finite. The message quotes the word
// at fault, which need not be the command: in `expect text TAG_SHOP 500 Coin fish` it is "fish".
TEST(Scenario, LineThatCannotBeUnderstoodStopsTheFileBeforeItRuns) {
    // No installer is passed here, so the two-word commands of the last rows (`game demo`, `scene
    // start`, `expect scene`) are unknown, and the message quotes both words.
    const struct {
        const char* line;
        const char* word;
    } cases[] = {
        {"bogus 1 2", "bogus"},
        {"expect bogus 1", "bogus"},
        {"push TAG_SHOPP", "TAG_SHOPP"},
        {"push", "push"},
        {"push TAG_SHOP maybe", "maybe"},
        {"pop TAG_SHOP extra", "extra"},
        {"push \"4\"", "4"},
        {"tick 1.5.2", "1.5.2"},
        {"tick -5", "-5"},
        {"tick inf", "inf"},
        {"tick 4000000", "4000000"},
        {"touch nan 0", "nan"},
        {"screen 600000000 1", "600000000"},
        {"screen 1e30 1e30", "1e30"},
        {"screen 960 32767", "32767"},
        {"drag 0 0 10 10 -1", "-1"},
        {"state GS_VIEW_BASE", "state"},
        {"event TAG_SHOP UE_TOUCH_UP 1.5", "1.5"},
        {"hook lobby", "lobby"},
        {"call g_shop_open 1 2", "g_shop_open"},
        {"set TAG_SHOP 9000 colour red", "colour"},
        {"expect action TAG_SHOP 5000 spinning", "spinning"},
        {"expect endrender TAG_SHOP 2", "2"},
        {"expect shown TAG_SHOP 9000 yes", "yes"},
        {"expect text TAG_SHOP 1 \"open", "\"open"},
        {"expect text TAG_SHOP 500 Coin fish", "fish"},
        {"game demo", "game demo"},
        {"scene start go_feed", "scene start"},
        {"expect scene ended", "expect scene"},
    };
    for (const auto& c : cases) {
        // The line tested is the third, below an echo and a blank line, so the expected `:3:` also
        // shows that blank lines are counted. Neither echo may print.
        const Ran ran = RunScenario(std::string("echo before\n\n") + c.line + "\necho after\n");
        EXPECT_EQ(ran.result.status, 2) << c.line;
        EXPECT_EQ(ran.err.find("t.scenario:3: \"" + std::string(c.word) + "\": "), 0u) << c.line << "\n"
                                                                                       << ran.err;
        EXPECT_EQ(ran.out, "") << c.line; // nothing ran, not even the lines before
    }
    // Every bad line of a file is reported, not only the first.
    const Ran two = RunScenario("bogus\nregist\ntick soon\n");
    EXPECT_EQ(Lines(two.err).size(), 2u) << two.err;
    EXPECT_NE(two.err.find("t.scenario:3: \"soon\""), std::string::npos) << two.err;
}

// Here each line is understood and fails in the second pass, because something has to come before
// it or because it comes too late. The lines above it have run by then, the file stops there with
// status 2, and the message is the whole of stderr. The rows have their own line numbers:
// `regist\nscreen 480 320` fails at 2.
TEST(Scenario, LineThatCannotBeCarriedOutStopsTheFileThere) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        // The registry reaches the host through the reference RegistUIFiles stores.
        {"state GS_VIEW_BASE true", "t.scenario:1: \"state\": state needs regist (or boot) before it"},
        {"hook title", "t.scenario:1: \"hook\": hook needs regist (or boot) before it"},
        {"call g_shop_move_category 1 0", "t.scenario:1: \"call\": call needs regist (or boot) before it"},
        {"regist\nscreen 480 320", "t.scenario:2: \"screen\": screen comes before regist"},
        {"boot\nlanguage 0", "t.scenario:2: \"language\": language comes before any panel is opened"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunScenario(std::string(c.text) + "\necho after\n");
        EXPECT_EQ(ran.result.status, 2) << c.text;
        EXPECT_EQ(ran.err, std::string(c.message) + "\n") << c.text;
        EXPECT_EQ(ran.out.find("after"), std::string::npos) << c.text;
    }
    // Before any panel is opened, screen and language are set up freely.
    EXPECT_EQ(RunScenario("screen 480 320\nlanguage 5\nregist\nlanguage 0\nhook title\n").result.status, 0);
    EXPECT_EQ(RunScenario("screen 8192 0.5\nregist\n").result.status, 0); // the largest screen a shot holds
}

// The rows search for a part of the message, so one that ends in `(did you mean TAG_SHOP` accepts
// further names after the first. The row for `push 12x` ends in a newline instead: the line must
// be over after the closing bracket, so this word gets no suggestion.
TEST(Scenario, AnUnknownNameIsAnsweredWithTheClosestNames) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"tapp TAG_SHOP 1", "\"tapp\": unknown command (did you mean tap?)"},
        {"expect shwon TAG_SHOP 1 true", "\"shwon\": unknown expectation (did you mean shown?)"},
        {"push TAG_SHOPP",
         "\"TAG_SHOPP\": TAG must be a whole number or one of the TAG_ names (reefui names tags lists them) "
         "(did you mean TAG_SHOP"},
        {"state GS_VIEW_SHOPP true", "(did you mean GS_VIEW_SHOP"},
        {"expect stack TAG_BASEMENU_UNDR", "(did you mean TAG_BASEMENU_UNDER"},
        {"expect text TAG_SHOP 500 Coin fish",
         "\"fish\": a text that holds blanks is written in quotes: \"Coin fish\""},
        {"set TAG_SHOP 500 text Coin fish",
         "\"fish\": a text that holds blanks is written in quotes: \"Coin fish\""},
        {"push 12x",
         "\"12x\": TAG must be a whole number or one of the TAG_ names (reefui names tags lists them)\n"},
        {"hook titel", "\"titel\": hook takes logo, title or game (did you mean title?)"},
        {"expect action TAG_SHOP 5000 runing", "(did you mean running?)"},
        {"set TAG_SHOP 5000 visibel true", "(did you mean visible?)"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunScenario(std::string(c.line) + "\n");
        EXPECT_EQ(ran.result.status, 2) << c.line;
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << c.line << "\n" << ran.err;
    }
}

// Where a place expects a family of names, another family's is a mistake even where its value would do,
// and the suggestions come from the family expected; plain numbers stay accepted.
TEST(Scenario, AConstantOfAnotherFamilyIsAnErrorNamingTheFamilyExpected) {
    // `never` is set where another family holds a likely name. SHOP could be taken for the start
    // of a SHOP_TYPE_ name, but `state` expects a view, so GS_VIEW_SHOP is the one to suggest.
    // Rows without it hold a null pointer, which std::string::find must not be given.
    const struct {
        const char* line;
        const char* message;
        const char* never = nullptr; // a suggestion from another family
    } cases[] = {
        {"state TAG_SHOP true",
         "\"TAG_SHOP\": TAG_SHOP is no view: STATE must be a whole number or one of the "
         "GS_VIEW_ names (reefui names views lists them)"},
        {"state SHOP true", "(did you mean GS_VIEW_SHOP", "SHOP_TYPE_"},
        {"expect listener TAG_SHOP true", "TAG_SHOP is no view"},
        {"push GS_VIEW_SHOP true", "\"GS_VIEW_SHOP\": GS_VIEW_SHOP is no tag: TAG must be"},
        {"tap GS_VIEW_SHOP 1000", "GS_VIEW_SHOP is no tag"},
        {"expect top GS_VIEW_SHOP", "GS_VIEW_SHOP is no tag"},
        {"expect shown SOUND__Y_BASE_BUTTON_01 1 true", "is no tag"},
        {"dump GS_VIEW_SHOP", "GS_VIEW_SHOP is no tag", "GS_VIEW_HELP"},
        {"expect sounds TAG_SHOP", "TAG_SHOP is no sound: CUE must be"},
        {"event TAG_SHOP GS_VIEW_BASE 1", "GS_VIEW_BASE is no event: TYPE must be"},
        {"expect event TAG_SHOP TAG_SHOP 1", "TAG_SHOP is no event"},
        {"open g_shop GS_VIEW_SHOP", "GS_VIEW_SHOP is no tag"},
        {"pop g_popup_yes_n", "(did you mean g_popup_yes_no"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunScenario(std::string(c.line) + "\n");
        EXPECT_EQ(ran.result.status, 2) << c.line;
        EXPECT_NE(ran.err.find(c.message), std::string::npos) << c.line << "\n" << ran.err;
        if (c.never) {
            EXPECT_EQ(ran.err.find(c.never), std::string::npos) << c.line << "\n" << ran.err;
        }
    }
    // Plain numbers, and the VALUE of push and state in any family.
    const Ran numbers = RunScenario("boot\nstate 1 true ENTITY_FOOD\npush 4 true VIEW_EXP\nexpect top 4\n"
                                    "expect sounds 1 2\nexpect event 4 3 1\n");
    EXPECT_EQ(numbers.result.status, 1) << numbers.err; // understood: the expectations ran
}

// A host popup's tag is whatever the host handed out: a line names it by its definition.
TEST(Scenario, ADefinitionStandsForTheTagOfItsOneOpenedPanel) {
    // The panels open under g_popup_yes_no go from none to one to two. With none or two, an
    // `expect` line counts as failed and the run goes on; `pop` has to act on one panel and cannot
    // choose, so it stops the file.
    const Ran ran = RunScenario("regist\n"
                                "expect top g_popup_yes_no\n" // none opened: a failed expectation
                                "open g_popup_yes_no 150\n"
                                "push g_popup_yes_no true\n"
                                "expect top g_popup_yes_no\n"
                                "expect stack g_popup_yes_no\n"
                                "open g_popup_yes_no 151\n"
                                "expect top g_popup_yes_no\n" // two: failed
                                "pop g_popup_yes_no\n");      // two: cannot be carried out
    EXPECT_EQ(ran.result.status, 2) << ran.err;
    EXPECT_EQ(ran.result.failed, 2) << ran.err;
    EXPECT_NE(ran.err.find(":2: expected one opened panel of g_popup_yes_no found none\n"), std::string::npos)
        << ran.err;
    EXPECT_NE(ran.err.find(":8: expected one opened panel of g_popup_yes_no found 2: 150 151\n"),
              std::string::npos)
        << ran.err;
    EXPECT_NE(
        ran.err.find(":9: \"g_popup_yes_no\": expected one opened panel of g_popup_yes_no, found 2: 150 151"),
        std::string::npos)
        << ran.err;
}

// Buttons labelled as panels label them, two of them alike, one hidden, and a text that labels nothing.
void InstallLabels(CommandTable& table, ScenarioRun&) {
    // A command comes in two parts. The outer lambda reads the words while the file is checked, so
    // that a bad TAG is reported before anything runs; the lambda it returns is the step, carried
    // out later. The tag is captured by value because the step outlives the call that read it.
    table.Add("labels", {[](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  return [tag](ScenarioRun& run) {
                      UIHost& host = run.host();
                      host.RunInContext(tag, [&] {
                          Element* root = host.SearchUI(tag, -1);
                          // A button is a click element with two children, the box that takes the
                          // touch and the text that labels it. The text gets no ID, so `tap 50
                          // "OK"` must be led from the text to the click element above it, and the
                          // event expected is that of 801.
                          auto button = [&](int id, float y, const char* label) {
                              Element* c = root->AppendUI(host.MakeDoClick(id, 0, y));
                              c->AppendUI(host.MakeEventBox(0, 0, 100, 40));
                              c->AppendUI(host.MakeText(label, 0, 0));
                              return c;
                          };
                          button(801, 0, "OK");
                          button(802, 60, "Twice");
                          button(803, 120, "Twice");
                          // The click element is hidden, not its text, so the label must count as
                          // not shown because of its parent.
                          button(804, -60, "Hidden")->SetVisible(false);
                          root->AppendUI(host.MakeText("Note", 0, 200))->SetEventID(805);
                      });
                  };
              }});
}

// A quoted text names the shown element that says it: a text, or the element a text labels.
TEST(Scenario, AQuotedTextStandsForTheShownElementThatSaysIt) {
    const char* setup = "regist\nopen test 50\npush 50\nlabels 50\n";
    const Ran ran = RunScenario(std::string(setup) +
                                    "tap 50 \"OK\"\n"
                                    "expect event 50 UE_TOUCH_UP 801\n"
                                    "expect text 50 \"Note\" \"Note\"\n"
                                    "expect found 50 \"OK\" true\n"
                                    "expect shown 50 \"Hidden\" false\n" // hidden: none says it, so not shown
                                    "expect onscreen 50 \"Nothing\" false\n" // none
                                    "expect found 50 \"Hidden\" false\n"
                                    "expect shown 50 \"Twice\" true\n" // two: failed, listing them
                                    "expect text 50 \"Gone\" \"x\"\n"  // none, where it must be there
                                    "expect shown 51 \"OK\" false\n",  // no panel: not shown either
                                InstallLabels);
    EXPECT_EQ(ran.result.status, 1) << ran.err;
    EXPECT_EQ(ran.err, "t.scenario:12: expected 50 \"Twice\" shown true found 2 saying \"Twice\": click 802, "
                       "click 803\n"
                       "t.scenario:13: expected 50 \"Gone\" text \"x\" found no shown element of 50 saying "
                       "\"Gone\"\n");
    // Outside an expectation, none or several cannot be carried out; an empty text names nothing.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap 50 \"Twice\"",
         ":5: \"Twice\": expected one shown element of 50 saying \"Twice\", found 2 saying \"Twice\": click "
         "802, click 803"},
        {"swipe 50 \"Hidden\" 10 0", ":5: \"Hidden\": expected one shown element of 50 saying \"Hidden\", "
                                     "found no shown element of 50 saying \"Hidden\""},
        {"set 51 \"OK\" visible false", "found no panel open under 51"},
        {"tap 50 \"\"", "not by \"\""},
    };
    for (const auto& c : cases) {
        const Ran bad = RunScenario(std::string(setup) + c.line + "\n", InstallLabels);
        EXPECT_EQ(bad.result.status, 2) << c.line;
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.line << "\n" << bad.err;
    }
}

TEST(Scenario, GameLogoRunsTheLogoPhaseOfTheStandInGame) {
    // One runner takes three files here, and both streams go on filling through them. The last
    // check compares stderr as a whole: the first file must have added nothing, and the other two
    // one line each.
    std::ostringstream out, err;
    ScenarioRunner runner(out, err);
    AddExtraCommands(runner);
    EXPECT_EQ(runner
                  .RunText("game demo\nregist\ngame logo\ntick 300\nexpect top 100\nexpect stack 100\n"
                           "tick 10000\nexpect top TAG_LOGIN\n",
                           "logo.scenario")
                  .status,
              0)
        << err.str();
    EXPECT_EQ(runner.RunText("regist\ngame logo\n", "a.scenario").status, 2);
    EXPECT_EQ(runner.RunText("game demo\ngame logo\n", "b.scenario").status, 2);
    EXPECT_EQ(err.str(), "a.scenario:2: \"game logo\": game logo needs game demo before it\n"
                         "b.scenario:2: \"game logo\": game logo needs regist before it\n");
}

TEST(Scenario, FailedExpectationsAreReportedAndTheRunGoesOn) {
    const Ran ran = RunScenario("regist\n"
                                "expect stack TAG_SHOP TAG_BASEMENU_UNDER\n"
                                "expect top TAG_SHOP\n"
                                "expect opened TAG_SHOP\n"
                                "expect stack\n"
                                "expect listener GS_VIEW_BASE true\n"
                                "echo still running\n"
                                "expect listened 1\n");
    EXPECT_EQ(ran.result.status, 1);
    EXPECT_EQ(ran.result.failed, 5);
    EXPECT_EQ(ran.err, "t.scenario:2: expected stack TAG_SHOP TAG_BASEMENU_UNDER found (empty)\n"
                       "t.scenario:3: expected top TAG_SHOP found an empty stack\n"
                       "t.scenario:4: expected a panel open under TAG_SHOP found none\n"
                       "t.scenario:6: expected listener GS_VIEW_BASE true - found no call\n"
                       "t.scenario:8: expected 1 ChangeListenerState calls found 0\n");
    EXPECT_EQ(ran.out, "still running\n");
}

// A test command that builds a few elements in panel TAG, as a panel would, and plays a sound.
void InstallFixture(CommandTable& table, ScenarioRun&) {
    // The elements cover the cases that the expectations tell apart: a text (701), a number (702),
    // and three click elements, one shown, one hidden and one at x = 2000, off the screen. As in
    // `labels`, the tag is read when the file is checked and the elements are made when the step
    // runs.
    table.Add("fixture", {[](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  return [tag](ScenarioRun& run) {
                      UIHost& host = run.host();
                      host.RunInContext(tag, [&] {
                          Element* root = host.SearchUI(tag, -1);
                          root->AppendUI(host.MakeText("hello", 0, 200))->SetEventID(701);
                          root->AppendUI(host.MakeNumberFont(0, 5, 0, 150))->SetEventID(702);
                          auto click = [&](int id, float x, float y) {
                              Element* c = root->AppendUI(host.MakeDoClick(id, x, y));
                              c->AppendUI(host.MakeEventBox(0, 0, 100, 50));
                              return c;
                          };
                          click(703, 0, 0);
                          click(704, 0, -100)->SetVisible(false);
                          click(705, 2000, 0);
                          // 706 scales, 707 inside it moves, and the image 708 hangs inside both,
                          // so what is read of 708 is the two actions combined. The nesting
                          // matters: because the move is inside the scaling, its distance is
                          // scaled too.
                          Element* grow =
                              root->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1f, 1.0f, 0.3f));
                          grow->SetEventID(706);
                          Element* move =
                              grow->AppendUI(host.MakeDoAction(AC_MOVEBY_EXPONENTIALOUT, 0, -100, 0));
                          move->SetEventID(707);
                          move->AppendUI(host.MakeImage(0, 250, "fixture", 0))->SetEventID(708);
                          host.PlaySound(SOUND__Y_BASE_POPUP);
                      });
                  };
              }});
    // Sets the start event on an element by hand, so that a scenario can look at an action first
    // at rest and then running.
    table.Add("start", {[](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG"), id = a.Int(1, "ID");
                  return [tag, id](ScenarioRun& run) {
                      run.host().SearchUI(tag, id)->SetCustomEvent(IE_ACTION_START);
                  };
              }});
}

TEST(Scenario, ExpectationsReadTheHostAndTheGame) {
    const Ran ran = RunScenario("regist\n"
                                "open test 50\n"
                                "push 50\n"
                                "fixture 50\n"
                                "expect sounds SOUND__Y_BASE_POPUP\n"
                                "expect sounds\n"
                                "expect text 50 701 \"hello\"\n"
                                "set 50 701 text \"Lv. ??\"\n"
                                "expect text 50 701 \"Lv. ??\"\n"
                                "set 50 702 number 42\n"
                                "expect number 50 702 42\n"
                                "expect shown 50 703 true\n"
                                "expect visible 50 704 false\n"
                                "expect shown 50 704 false\n"
                                "expect found 50 705 true\n"
                                "expect found 50 799 false\n"
                                "expect onscreen 50 703 true\n"
                                "expect onscreen 50 705 false\n"
                                "expect action 50 706 reset\n"
                                "expect scale 50 708 1\n"
                                "event 50 UE_ACTION_END 706\n"
                                "echo output is not acting\n"
                                "expect event 50 UE_ACTION_END 706\n"
                                "tap 50 703\n"
                                "expect event 50 UE_TOUCH_UP 703\n"
                                "expect world false\n"
                                "tick 16\n"
                                "expect event 50 UE_TOUCH_UP 703\n"
                                "tap 50 704\n"
                                "tap 50 705\n"
                                "swipe 50 704 10 0\n"
                                "expect visible 50 799 true\n"
                                "expect number 50 701 3\n"
                                "expect text 60 1 \"x\"\n",
                                InstallFixture);
    EXPECT_EQ(ran.result.status, 1) << ran.err;
    EXPECT_EQ(ran.err, "t.scenario:28: expected event 50 UE_TOUCH_UP 703 found no events\n"
                       "t.scenario:29: expected 50 704 to tap found it is not shown\n"
                       "t.scenario:30: expected 50 705 to tap found no part of it on the screen\n"
                       "t.scenario:31: expected 50 704 to swipe found it is not shown\n"
                       "t.scenario:32: expected 50 799 visible true found no element 799 in 50\n"
                       "t.scenario:33: expected 50 701 number 3 found text element\n"
                       "t.scenario:34: expected 60 1 text \"x\" found no panel open under 60\n");
}

// Traces how nested actions add up. Before the start both are at reset, and 708 reads scale 1, not
// the 0.1 that 706 begins with. Right after it the move of 707, with no duration, has ended at
// -100 while 706 stands at 0.1, so 708 is offset by -100 * 0.1 = -10. After `settle` the scale is
// 1 and the offset the full -100.
TEST(Scenario, ActionsScaleAndOffsetOnTheClock) {
    // 706 scales from 0.1 to 1 in 0.3 s; under it 707 moves by (0, -100) at once; 708 hangs under both.
    const Ran ran = RunScenario("regist\n"
                                "open test 50\n"
                                "push 50\n"
                                "fixture 50\n"
                                "expect action 50 706 reset\n"
                                "expect scale 50 708 1\n"
                                "expect offset 50 708 0 0\n"
                                "start 50 706\n"
                                "start 50 707\n"
                                "expect action 50 706 running\n"
                                "expect action 50 707 ended\n"
                                "expect scale 50 708 0.1\n"
                                "expect offset 50 708 0 -10\n"
                                "settle\n"
                                "expect event 50 UE_ACTION_END 706\n"
                                "expect action 50 706 ended\n"
                                "expect scale 50 708 1\n"
                                "expect offset 50 708 0 -100\n"
                                "expect scale 50 708 0.9\n"
                                "expect offset 50 708 0 -99\n"
                                "expect action 50 708 running\n",
                                InstallFixture);
    // The last three lines are wrong on purpose: values near the right ones, 0.9 for 1 and -99 for
    // -100, must not pass as equal, and an image has no action state to report.
    EXPECT_EQ(ran.result.status, 1);
    EXPECT_EQ(ran.err, "t.scenario:19: expected 50 708 scale 0.9 found 1\n"
                       "t.scenario:20: expected 50 708 offset 0 -99 found 0 -100\n"
                       "t.scenario:21: expected 50 708 action running found image element\n");
}

TEST(Scenario, WorldTouchesAreThoseOfTheLatestTouch) {
    // With nothing stacked every touch reaches the world.
    const Ran ran = RunScenario("regist\n"
                                "expect world false\n"
                                "touch 10 20\n"
                                "expect world true\n"
                                "tick 100\n"
                                "expect world true\n"
                                "drag -100 0 100 0 50\n"
                                "expect world true\n"
                                "expect world false\n");
    EXPECT_EQ(ran.result.status, 1);
    EXPECT_EQ(ran.err,
              "t.scenario:9: expected the latest touch to miss the world found it reached the world\n");
}

TEST(Scenario, AHeldPressMovesAndIsReleasedWhereTheTouchLastWas) {
    const Ran ran = RunScenario("regist\nopen test 50\npush 50\nfixture 50\n"
                                "press 0 0\n"
                                "tick 500\n"
                                "expect action 50 706 reset\n"
                                "release\n"
                                "expect event 50 UE_TOUCH_UP 703\n"
                                "press 0 0\n"
                                "move 20 0\n"
                                "move 400 0 100\n"
                                "release\n"
                                "expect event 50 UE_TOUCH_UP 703\n",
                                InstallFixture);
    EXPECT_EQ(ran.result.status, 1) << ran.err;
    EXPECT_EQ(ran.err, "t.scenario:14: expected event 50 UE_TOUCH_UP 703 found no events\n");

    // A press has to be held for move and release, and released before the next press. A line out
    // of turn cannot be carried out, so it stops the file with status 2.
    const struct {
        const char* text;
        const char* message;
    } errors[] = {
        {"regist\nrelease\n", "t.scenario:2: \"release\": no press is held\n"},
        {"regist\nmove 1 1\n", "t.scenario:2: \"move\": move needs a press held\n"},
        {"regist\npress 0 0\npress 1 1\n",
         "t.scenario:3: \"press\": a press is held already: release it first\n"},
        {"regist\npress 0 0\nrelease\nrelease\n", "t.scenario:4: \"release\": no press is held\n"},
    };
    for (const auto& e : errors) {
        const Ran bad = RunScenario(e.text);
        EXPECT_EQ(bad.result.status, 2) << e.text;
        EXPECT_EQ(bad.err, e.message);
    }
    EXPECT_EQ(RunScenario("regist\nmove 1 1 -5\n").result.status, 2);
}

TEST(Scenario, InstalledCommandsReplaceBuiltInsAndStartFreshEachFile) {
    // An installer runs once per file on that file's run, so what it creates is fresh per file.
    auto installer = [](CommandTable& table, ScenarioRun& run) {
        // One counter per file. Both lines of a.scenario share it, giving 1 and 2; for b.scenario
        // the installer is called again and the count begins at 1. It is held by shared_ptr
        // because the command, its steps and the run refer to it after the installer has returned.
        auto count = std::make_shared<int>(0);
        run.Keep(count);
        table.Add("game demo", {[count](const Args& a) -> Step {
                      a.Done(0);
                      return [count](ScenarioRun& run) { run.out() << "demo " << ++*count << "\n"; };
                  }});
    };
    std::ostringstream out, err;
    ScenarioRunner runner(out, err);
    runner.AddCommands(installer);
    EXPECT_EQ(runner.RunText("game demo\ngame demo\n", "a.scenario").status, 0);
    EXPECT_EQ(runner.RunText("game demo\n", "b.scenario").status, 0);
    EXPECT_EQ(out.str(), "demo 1\ndemo 2\ndemo 1\n");
    EXPECT_EQ(err.str(), "");
}

// The second file runs on the same runner and expects a state as if the first had not been:
// nothing stacked, no title panel opened, no calls and no sounds. Its `screen` line is a check
// too, because `screen` is refused after regist and the first file had booted.
TEST(Scenario, EachFileGetsAFreshSession) {
    std::ostringstream out, err;
    ScenarioRunner runner(out, err);
    EXPECT_EQ(runner.RunText("boot\nstate GS_VIEW_BASE true\ntick 500\n", "a.scenario").status, 0);
    EXPECT_EQ(runner
                  .RunText("expect stack\nexpect unopened TAG_MAINTITLE\nexpect listened 0\nexpect sounds\n"
                           "screen 960 640\n",
                           "b.scenario")
                  .status,
              0)
        << err.str();
}

TEST(Scenario, RunFilesPrintsALinePerFileAndTheWorstStatus) {
    const fs::path dir = fs::temp_directory_path() / "reefui_app_test_files";
    fs::create_directories(dir);
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before a runner opens it. The full path is returned because the messages name files the way
    // they were given.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string pass = write("pass.scenario", "regist\nexpect stack\n");
    const std::string fail = write("fail.scenario", "regist\nexpect top TAG_SHOP\nexpect opened TAG_SHOP\n");
    const std::string bad = write("bad.scenario", "regist\npush\n");
    const std::string missing = (dir / "missing.scenario").string();

    std::ostringstream out, err;
    ScenarioRunner runner(out, err);
    EXPECT_EQ(runner.RunFiles({pass, fail}), 1);
    EXPECT_EQ(out.str(), "PASS " + pass + "\nFAIL " + fail + " (2 failed)\nfailed:\n  " + fail +
                             ":2: expected top TAG_SHOP found an empty stack\n1 passed, 1 failed\n");

    out.str("");
    err.str("");
    // A file with an error does not keep the next ones from running: pass.scenario, between two
    // bad ones, still passes. A file that cannot be read is treated like one that cannot be
    // understood, and its message has no line number.
    EXPECT_EQ(runner.RunFiles({bad, pass, missing}), 2);
    EXPECT_EQ(out.str(), "FAIL " + bad + " (error)\nPASS " + pass + "\nFAIL " + missing +
                             " (error)\nfailed:\n  " + bad + ":2: \"push\": TAG is missing\n  " + missing +
                             ": cannot be read (there is no such file)\n1 passed, 2 failed\n");
    EXPECT_EQ(err.str(), bad + ":2: \"push\": TAG is missing\n" + missing +
                             ": cannot be read (there is no such file)\n");
    fs::remove_all(dir);
}

TEST(Dump, PanelTreeAndStack) {
    const Ran ran = RunScenario("regist\nopen test 50\npush 50\nfixture 50\ndump 50\ndump\n", InstallFixture);
    ASSERT_EQ(ran.result.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("panel 50 test, stacked"), std::string::npos) << ran.out;
    // The newline and blanks at the front are part of the check: depth in the tree is shown by two
    // blanks a level, so 701, 704 and 706 stand at four and 707, inside 706, at six.
    EXPECT_NE(ran.out.find("\n    text 701 at (0, 200) visible \"hello\" size 20 bounds "), std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("\n    click 704 at (0, -100) hidden bounds"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("\n    action 706 at (0, 0) visible AC_SCALEBY_EXPONENTIALOUT 0.1 1 0.3s reset"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("\n      action 707 "), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("view GS_VIEW_NONE, stack bottom to top:\n  50 test\n"), std::string::npos)
        << ran.out;
}

TEST(Dump, CommandFindsThePanelByTagOrDefinition) {
    // Status 2 means that the words themselves cannot be used: a name that no panel has, a
    // constant of another family, a word too many. Status 1 means that they were understood and a
    // step then failed, as with the tap on ID 99999. A row without `first_line` expects an error;
    // `error_holds`, empty unless given, is found in whatever stderr holds.
    const struct {
        std::vector<const char*> args;
        int status;
        const char* first_line;
        const char* error_holds = "";
    } cases[] = {
        {{"dump", "TAG_SHOP"}, 0, "panel TAG_SHOP (4) g_shop, not stacked"},
        {{"dump", "4"}, 0, "panel TAG_SHOP (4) g_shop, not stacked"},
        {{"dump", "g_shop"}, 0, "panel TAG_SHOP (4) g_shop, not stacked"},
        {{"dump", "TAG_MAINTITLE"}, 0, "panel TAG_MAINTITLE (1) maintitle, stacked"},
        // Boot opens no host popup: it is opened under the first host tag to be shown.
        {{"dump", "g_popup_ok"}, 0, "panel 100 g_popup_ok, not stacked"},
        // On the screen that shot renders with the same words.
        {{"dump", "TAG_OPTION_POPUP", "--view", "GS_VIEW_BASE", "--tap", "TAG_BASEMENU:2000", "--tap",
          "TAG_BASEMENU:3004"},
         0,
         "panel TAG_OPTION_POPUP (17) g_optionpopup, stacked"},
        {{"dump", "TAG_OPTION_POPUP", "--view", "TAG_SHOP"}, 2, nullptr},
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_BASE", "--tap", "TAG_BASEMENU:99999"}, 1, nullptr},
        // A step's definition name is a name like any other: a typo is answered with the closest.
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_BASE", "--open", "g_popup_okk"},
         1,
         nullptr,
         "--open g_popup_okk: no definition of that name (did you mean g_popup_ok?)"},
        {{"dump", "TAG_FEED"}, 2, nullptr},
        {{"dump", "g_nothing"}, 2, nullptr},
        {{"dump"}, 2, nullptr},
        {{"dump", "TAG_SHOP", "more"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        // DumpMain gets the command's name as argv[0], not the program's, so nothing is put before
        // the row's first word.
        std::vector<char*> argv;
        for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = DumpMain(int(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args.back();
        if (c.first_line)
            EXPECT_EQ(Lines(out).at(0).find(c.first_line), 0u) << out;
        else
            EXPECT_NE(err, "") << c.args.back();
        EXPECT_NE(err.find(c.error_holds), std::string::npos) << err;
    }
}

// What a dump prints of the tree (--shown, --under) and the steps that drag (--swipe, --drag): the shop's
// category list is a slide of pages that a drag up turns.
TEST(Dump, ShownUnderAndTheDraggingSteps) {
    // The swipe and the drag turn the page alike because they travel the same way: `0,150` is a
    // distance, while the drag names its two ends, from y = -100 to y = 50, again 150. Both take
    // the slide from page 0 to page 1 of 6. The last rows hold misshapen steps: a swipe without a
    // distance, a tap with one, a drag whose end lacks a number.
    const struct {
        std::vector<const char*> args;
        int status;
        std::vector<std::string> lines; // after the header; empty: only the status and an error checked
    } cases[] = {
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_SHOP", "--under", "1000"},
         0,
         {"  slide 1000 at (0, 0) visible vertical page 0 of 6 "}},
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_SHOP", "--swipe", "TAG_SHOP:500:0,150", "--under", "1000"},
         0,
         {"  slide 1000 at (0, 0) visible vertical page 1 of 6 "}},
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_SHOP", "--drag", "-340,-100:-340,50", "--under", "1000"},
         0,
         {"  slide 1000 at (0, 0) visible vertical page 1 of 6 "}},
        // --shown and --under together: the shown subtree of the opening action.
        {{"dump", "TAG_OPTION_POPUP", "--view", "GS_VIEW_BASE", "--tap", "TAG_BASEMENU:2000", "--tap",
          "TAG_BASEMENU:3004", "--shown", "--under", "5000"},
         0,
         {"  action 5000 at (0, 0) visible"}},
        {{"dump", "TAG_SHOP", "--under", "77777"}, 2, {}},
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_SHOP", "--swipe", "TAG_SHOP:500"}, 2, {}},
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_SHOP", "--tap", "TAG_SHOP:500:0,1"}, 2, {}},
        {{"dump", "TAG_SHOP", "--view", "GS_VIEW_SHOP", "--drag", "1,2:3"}, 2, {}},
    };
    for (const auto& c : cases) {
        std::string words;
        for (const char* arg : c.args) words += std::string(arg) + " ";
        SCOPED_TRACE(words);
        std::vector<char*> argv;
        for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = DumpMain(int(argv.size()), argv.data());
        const std::vector<std::string> out = Lines(testing::internal::GetCapturedStdout());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << err;
        if (c.lines.empty()) {
            EXPECT_NE(err, "");
            continue;
        }
        // out[0] is the panel's header, so the expected lines start at out[1]; the size is made
        // sure of before they are read.
        ASSERT_GE(out.size(), 1 + c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(out[1 + i].find(c.lines[i]), 0u) << out[1 + i];
    }
    // --shown leaves out every hidden element and what lies below it, and keeps what is drawn.
    std::vector<char*> all;
    for (const char* arg : {"dump", "TAG_OPTION_POPUP", "--view", "GS_VIEW_BASE", "--tap",
                            "TAG_BASEMENU:2000", "--tap", "TAG_BASEMENU:3004"})
        all.push_back(const_cast<char*>(arg));
    auto dump = [](std::vector<char*> argv) {
        testing::internal::CaptureStdout();
        DumpMain(int(argv.size()), argv.data());
        return Lines(testing::internal::GetCapturedStdout());
    };
    const std::vector<std::string> whole = dump(all);
    all.push_back(const_cast<char*>("--shown"));
    const std::vector<std::string> shown = dump(all);
    size_t hidden = 0;
    for (const std::string& line : whole) hidden += line.find(" hidden ") != std::string::npos;
    EXPECT_GT(hidden, 0u);
    // Strictly fewer than whole - hidden + 1 means at most whole - hidden: of 40 lines with 5
    // hidden, 35 may be left, and fewer when a hidden element has children that go with it.
    EXPECT_LT(shown.size(), whole.size() - hidden + 1) << "nothing under a hidden element either";
    for (const std::string& line : shown) EXPECT_EQ(line.find(" hidden "), std::string::npos) << line;
    // The checks above would also pass with an empty output, so a text that the popup draws has to
    // be left.
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](const std::string& l) { return l.find("\"Sound\"") != std::string::npos; }),
              shown.end());
}

TEST(Scenario, CompareWithAReferenceBesideTheScenario) {
    // The process ID in the name keeps test processes that run side by side out of each other's
    // folders; remove_all clears what an earlier process with the same ID may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("reefui_app_test_compare_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string name = (dir / "t.scenario").string();
    auto run = [&](const std::string& line) {
        std::ostringstream out, err;
        ScenarioRunner runner(out, err, (dir / "shots").string());
        const ScenarioRunner::Result result = runner.RunText("screen 8 8\nregist\n" + line + "\n", name);
        return std::make_tuple(result.status, out.str(), err.str());
    };

    // A missing reference is written from the screen and reported, with what drew it beside it; the line
    // holds.
    const fs::path reference = dir / "screen.png";
    {
        // The reference is not there yet. This run makes the picture that the rest of the test
        // reads back and alters, so it has to come first.
        auto [status, out, err] = run("compare screen.png\nshot sub/shot.png");
        EXPECT_EQ(status, 0) << err;
        EXPECT_NE(out.find(name + ":3: no reference " + reference.string()), std::string::npos) << out;
        EXPECT_TRUE(fs::exists(reference));
        EXPECT_EQ(tests::ReadFile(dir / "render-versions.txt"), render::LibraryVersions());
        EXPECT_TRUE(fs::exists(dir / "shots" / "sub" / "shot.png"));
    }
    render::Image screen;
    std::string error;
    ASSERT_TRUE(render::ReadPng(reference.string(), screen, &error)) << error;
    ASSERT_EQ(screen.pixels.size(), 64u);
    // The screen with `n` pixels of the third row moved by `levels` in their blue channel.
    auto altered = [&](int n, int levels) {
        // Starts from the unaltered screen each time, so changes do not pile up. The first pixel
        // is index 2 * 8 + 3 = 19, x 3 in row 2; the remainder makes n = 64 go round and touch
        // each pixel once. Blue goes up by `levels`, or down where that would pass 255: with 4
        // levels, 254 becomes 250, so a small change is just as large either way.
        render::Image image = screen;
        for (int i = 0; i < n; ++i) {
            uint32_t& px = image.pixels[size_t(2 * 8 + 3 + i) % image.pixels.size()];
            const int blue = int(px & 0xffu);
            px = (px & ~0xffu) | uint32_t(blue + levels <= 255 ? blue + levels : blue - levels);
        }
        EXPECT_TRUE(render::WritePng(image, (dir / "ref.png").string(), &error)) << error;
    };
    const int beyond = render::kCompareLevels + 1;
    struct Case {
        int pixels, levels;
        const char* tolerance;
        int status;
    } cases[] = {
        {0, 0, "", 0},                      // identical
        {3, render::kCompareLevels, "", 0}, // within the threshold
        {1, beyond, "", 1},                 // one pixel beyond it
        {1, beyond, "1px", 0},
        {2, beyond, "1px", 1},
        {2, beyond, "0px", 1},
        {2, beyond, "3.2%", 0},
        {3, beyond, "3.2%", 1}, // 2 of 64 pixels are 3.125 %
        {2, beyond, "3.2", 0},
        {3, beyond, "3.2", 1}, // a bare number: a share, as before
        {64, 255, "100", 0},
    };
    // `1px` allows one pixel, so 2 fail. `3.2%` and a bare `3.2` are a share of the 64 pixels: 2
    // are 3.125 % and pass, 3 are 4.6875 % and fail. With no tolerance a single pixel beyond the
    // threshold fails.
    for (const Case& c : cases) {
        altered(c.pixels, c.levels);
        auto [status, out, err] = run(std::string("compare ref.png ") + c.tolerance);
        EXPECT_EQ(status, c.status) << c.pixels << " pixels " << c.levels << " levels " << c.tolerance << err;
    }

    // A mismatch says how many pixels differ and where, and leaves the actual, expected and diff pictures
    // under the artifacts folder, never beside the reference; a match takes them away again.
    altered(2, beyond);
    // Named after the scenario's folder and its file without the extension, so scenarios of one
    // name in differently named folders do not overwrite each other's pictures.
    const fs::path artifacts = dir / "shots" / "artifacts" / dir.filename() / "t";
    {
        auto [status, out, err] = run("compare ref.png");
        EXPECT_EQ(status, 1);
        // altered(2, beyond) changed the indices 19 and 20, which are x 3 and 4 in row 2: hence `x
        // 3..4, y 2..2`, a region of 2x1, and 2 / 64 = 3.125%.
        const std::string want =
            name + ":3: expected ref.png with no pixel differing (beyond " +
            std::to_string(render::kCompareLevels) +
            " levels in a channel) found 2 of 64 pixels differing (3.125%) within x 3..4, "
            "y 2..2 (2x1 pixels)\n  actual: " +
            (artifacts / "ref.actual.png").string() +
            "\n  expected: " + (artifacts / "ref.expected.png").string() +
            "\n  diff: " + (artifacts / "ref.diff.png").string() + "\n";
        EXPECT_EQ(err, want);
        for (const char* kind : {"actual", "expected", "diff"})
            EXPECT_TRUE(fs::exists(artifacts / ("ref." + std::string(kind) + ".png"))) << kind;
        render::Image diff;
        ASSERT_TRUE(render::ReadPng((artifacts / "ref.diff.png").string(), diff, &error)) << error;
        // Opaque magenta marks a pixel that differs; pixel 0 was not altered and must not have
        // that colour.
        EXPECT_EQ(diff.pixels[2 * 8 + 3], 0xffff00ffu);
        EXPECT_NE(diff.pixels[0], 0xffff00ffu);
        // A name such as ref.actual.png has the stem ref.actual, with a dot in it, while ref.png
        // and render-versions.txt have stems without one. A dot here would mean that a picture was
        // left beside the reference.
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_FALSE(entry.path().stem().string().find('.') != std::string::npos) << entry.path();
    }
    altered(0, 0);
    // The same line now matches, and the diff picture of the failed run has to go: left behind, it
    // would speak of a mismatch that is over.
    EXPECT_EQ(std::get<0>(run("compare ref.png")), 0);
    EXPECT_FALSE(fs::exists(artifacts / "ref.diff.png"));

    // Drawn with other versions than this machine has: a mismatch names them; a match still holds.
    std::ofstream(dir / "render-versions.txt", std::ios::binary)
        << "cairo 0.0.1\n" + render::LibraryVersions().substr(render::LibraryVersions().find('\n') + 1);
    // The file above has its first line replaced, the one that names cairo, and keeps the rest of
    // LibraryVersions. Other versions do not fail a picture that matches; they are brought up when
    // one does not, as a possible reason.
    EXPECT_EQ(std::get<0>(run("compare ref.png")), 0);
    altered(1, beyond);
    {
        auto [status, out, err] = run("compare ref.png");
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("the references were drawn with other versions than this machine has"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("recorded:\n    cairo 0.0.1\n  here:\n    cairo "), std::string::npos) << err;
    }

    // A reference of another size never matches.
    render::Image small;
    small.width = small.height = 4;
    small.pixels.assign(16, 0xff000000u);
    ASSERT_TRUE(render::WritePng(small, (dir / "small.png").string(), &error)) << error;
    // Even a tolerance of 100, which let 64 altered pixels pass above, does not help when the
    // sizes differ. It is a failed expectation, status 1, not an error.
    auto [status, out, err] = run("compare small.png 100");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("a screen of 8x8 against a reference of 4x4"), std::string::npos) << err;

    // A tolerance is Npx, N% or N, within reason.
    for (const char* bad : {"-1px", "1.5px", "px", "101%", "-1", "lots", "\"1%\""})
        EXPECT_EQ(std::get<0>(run(std::string("compare ref.png ") + bad)), 2) << bad;
    fs::remove_all(dir);
}

// A scenario is shared like a test file: what it writes stays below the --shots folder (shot) or its own
// folder (compare), and a write replaces a file rather than following a link to another.
TEST(Scenario, WritesStayBelowTheirFolderAndReplaceLinks) {
    const fs::path dir = fs::temp_directory_path() / ("reefui_app_test_paths_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The scenario runs as if it lay in `case`, with `shots` beside that folder, so a `../x.png`
    // from either one would land at x.png in `dir`; one check after the loop covers both.
    fs::create_directories(dir / "case");
    fs::create_directories(dir / "elsewhere");
    auto run = [&](const std::string& line, const fs::path& shots) {
        std::ostringstream out, err;
        ScenarioRunner runner(out, err, shots.string());
        const int status =
            runner.RunText("regist\n" + line + "\n", (dir / "case" / "t.scenario").string()).status;
        return std::pair{status, err.str()};
    };
    const fs::path shots = dir / "shots";
    const std::string absolute = (dir / "abs.png").string();
    // The refused names climb out of the folder, at once or after going down first, start at the
    // root of the file system, or name a folder and not a file (`.`, `sub/`). `word` is the name
    // as the line gave it, which the message must quote.
    const struct {
        std::string line, word;
    } refused[] = {
        {"shot ../x.png", "../x.png"},
        {"shot ../../../../x.png", "../../../../x.png"},
        {"shot a/../../x.png", "a/../../x.png"},
        {"shot " + absolute, absolute},
        {"shot .", "."},
        {"shot sub/", "sub/"},
        {"compare ../x.png", "../x.png"},
        {"compare " + absolute, absolute},
    };
    for (const auto& c : refused) {
        const auto [status, err] = run(c.line, shots);
        EXPECT_EQ(status, 2) << c.line;
        EXPECT_NE(err.find(":2: \"" + c.word + "\": FILE.png must lie below the"), std::string::npos) << err;
    }
    // The status alone would not show a picture written before the refusal, so the places it could
    // have landed are looked at. The last is where four steps up from a shallow temporary folder
    // end.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(fs::exists(fs::path("/x.png")));

    // Made normal, a name that stays inside is written there.
    EXPECT_EQ(run("shot a/../b.png", shots).first, 0);
    EXPECT_TRUE(fs::is_regular_file(shots / "b.png"));

    // A shot onto a link replaces the link; the file it pointed at keeps what it held.
    const fs::path target = dir / "target.txt";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, shots / "link.png");
    EXPECT_EQ(run("shot link.png", shots).first, 0);
    EXPECT_FALSE(fs::is_symlink(shots / "link.png"));
    // Four bytes are the length of "keep": a write through the link would have put a picture
    // there.
    EXPECT_EQ(fs::file_size(target), 4u);

    // A folder on the way that is a link would lead elsewhere; the --shots folder itself may be one.
    fs::create_directory_symlink(dir / "elsewhere", shots / "out");
    // The name out/x.png does not look as if it left the shots folder, so its spelling cannot
    // decide and the folders on the way have to be looked at. The message names the link itself.
    const auto [status, err] = run("shot out/x.png", shots);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find((shots / "out").string() + " is a symbolic link"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "x.png"));
    // The --shots folder is given to the runner from outside and not by the scenario, so a link is
    // followed there: the picture lands in `elsewhere`.
    fs::create_directory_symlink(dir / "elsewhere", dir / "shots_link");
    EXPECT_EQ(run("shot y.png", dir / "shots_link").first, 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "elsewhere" / "y.png"));
    fs::remove_all(dir);
}

} // namespace
} // namespace reef::app
