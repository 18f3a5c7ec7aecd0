// reefui run as CI and people use it: folders and filters, a process per file beside a serial run, the
// JUnit report, and what --update, --ci and the CI variable do with `compare` references. The command
// itself runs as a user runs it, with the environment it is given and nothing else.
#include "app/scenario.h"
#include "app/tour.h"
#include "host/text_file.h"
#include "render/render.h"
#include "tests/command_fixture.h"
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// GCC 12 sees the standard library's own regex automaton as reading an uninitialised function object when
// it is built with the sanitizers; the top-level CMakeLists.txt turns that warning off for that release.
#include <regex>

namespace reef::app {
namespace {

namespace fs = std::filesystem;

using reef::tests::Ran;
using reef::tests::ReadFile;

class RunCommand : public reef::tests::CommandFolder {
  protected:
    RunCommand() : CommandFolder("reefui_run_test_") {}
};

// Without the lines about time, which differ from run to run.
std::string Untimed(const std::string& text) {
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("time ")) kept += line + "\n";
    return kept;
}

TEST_F(RunCommand, FoldersGiveTheirScenarioFilesInPathOrderAndFiltersNarrowThem) {
    Write("suite/b/two.scenario", "echo two\n");
    Write("suite/a.scenario", "echo a\n");
    Write("suite/b/one.scenario", "echo one\n");
    Write("suite/notes.txt", "not a scenario\n");
    Write("empty/readme.txt", "");
    const std::string suite = (root / "suite").string();
    std::string error;
    EXPECT_EQ(ScenarioFiles({suite, "x.scenario"}, {}, &error),
              (std::vector<std::string>{suite + "/a.scenario", suite + "/b/one.scenario",
                                        suite + "/b/two.scenario", "x.scenario"}));
    EXPECT_EQ(error, "");
    EXPECT_EQ(ScenarioFiles({suite}, {"one", "a.s"}, &error),
              (std::vector<std::string>{suite + "/a.scenario", suite + "/b/one.scenario"}));
    // A glob matches the whole path; excludes leave out what they match.
    EXPECT_EQ(ScenarioFiles({suite}, {"*/b/*"}, &error, {"two"}),
              (std::vector<std::string>{suite + "/b/one.scenario"}));
    EXPECT_EQ(ScenarioFiles({suite}, {"b/*"}, &error), std::vector<std::string>{}) << "not a path's tail";
    EXPECT_EQ(ScenarioFiles({suite}, {}, &error, {"*/b/*"}),
              (std::vector<std::string>{suite + "/a.scenario"}));
    error.clear();
    EXPECT_TRUE(ScenarioFiles({suite}, {"three"}, &error).empty());
    EXPECT_EQ(error, "no scenario file matches the filter");
    error.clear();
    EXPECT_TRUE(ScenarioFiles({(root / "empty").string()}, {}, &error).empty());
    EXPECT_NE(error.find("holds no *.scenario file"), std::string::npos);

    const Ran ran = Reefui("run -j 1 --filter b/ suite");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out,
              "one\nPASS suite/b/one.scenario\ntwo\nPASS suite/b/two.scenario\n2 passed, 0 failed\n");
    // Each file's time goes to the error stream, never on its PASS / FAIL line.
    EXPECT_TRUE(std::regex_search(ran.err, std::regex("^time suite/b/one.scenario [0-9]+\\.[0-9]{3} s\n")))
        << ran.err;
    EXPECT_EQ(Reefui("run --filter zzz suite").status, 2);
    EXPECT_EQ(Reefui("run empty").status, 2);
}

TEST_F(RunCommand, AProcessPerFileGivesTheSerialRunsOutputStatusAndOrder) {
    // Files that pass, fail, cannot be understood, cannot be read, print, and leave state behind that a
    // later file in the same process must not see (the bottle's message turns with each touch).
    Write("s/1-pass.scenario",
          "boot\necho one\nstate GS_VIEW_BASE true\nsettle\nexpect top TAG_BASEMENU_UNDER\n");
    Write("s/2-fail.scenario", "regist\necho two\nexpect top TAG_SHOP\nexpect opened TAG_SHOP\n");
    Write("s/3-bad.scenario", "regist\npush\n");
    const std::string bottle = "game demo\nboot\nstate GS_VIEW_BASE true\nsettle\ntouch 145 95\nsettle\n"
                               "expect top TAG_CROSS_BOTTLE_POPUP\n"
                               "expect visible TAG_CROSS_BOTTLE_POPUP 2000 true\n";
    Write("s/4-game.scenario", bottle);
    Write("s/5-game.scenario", bottle);
    Write("s/6-dump.scenario", "boot\ndump\n");
    const Ran serial = Reefui("run -j 1 s missing.scenario");
    const Ran parallel = Reefui("run -j 3 s missing.scenario");
    EXPECT_EQ(serial.status, 2);
    EXPECT_EQ(parallel.status, serial.status);
    EXPECT_EQ(parallel.out, serial.out);
    EXPECT_EQ(Untimed(parallel.err), Untimed(serial.err));
    EXPECT_NE(serial.out.find("PASS s/1-pass.scenario\ntwo\nFAIL s/2-fail.scenario (2 failed)\n"
                              "FAIL s/3-bad.scenario (error)\n"),
              std::string::npos)
        << serial.out;
    EXPECT_NE(serial.out.find("FAIL missing.scenario (error)\nfailed:\n"), std::string::npos) << serial.out;
    EXPECT_TRUE(serial.out.ends_with("\n  missing.scenario: cannot be read (there is no such file)\n"
                                     "4 passed, 3 failed\n"))
        << serial.out;
    EXPECT_NE(serial.err.find("s/2-fail.scenario:3: expected top TAG_SHOP found an empty stack\n"),
              std::string::npos);
    EXPECT_EQ(serial.out.find("\x1b["), std::string::npos) << "no colour when the output is not a terminal";
}

// A small check that the report is well-formed XML: every tag closed in order, every attribute quoted,
// no bare & or <.
bool WellFormed(const std::string& xml, std::string* why) {
    std::vector<std::string> open;
    size_t i = xml.find("?>");
    if (!xml.starts_with("<?xml") || i == std::string::npos) return *why = "no declaration", false;
    for (i += 2; i < xml.size(); ++i) {
        if (xml[i] == '&') {
            const size_t end = xml.find(';', i);
            const std::string entity = xml.substr(i, end == std::string::npos ? 0 : end - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
                entity != "&apos;")
                return *why = "a bare & at " + std::to_string(i), false;
            continue;
        }
        if (xml[i] != '<') continue;
        const size_t end = xml.find('>', i);
        if (end == std::string::npos) return *why = "an unclosed tag", false;
        std::string tag = xml.substr(i + 1, end - i - 1);
        if (tag.find('<') != std::string::npos) return *why = "< inside a tag", false;
        const bool closing = tag.starts_with("/"), empty = tag.ends_with("/");
        std::string name = tag.substr(closing, tag.find_first_of(" /", 1) - closing);
        if (closing) {
            if (open.empty() || open.back() != name)
                return *why = "</" + name + "> closes nothing open", false;
            open.pop_back();
        } else if (!empty) {
            if (std::count(tag.begin(), tag.end(), '"') % 2)
                return *why = "an unquoted attribute in " + tag, false;
            open.push_back(name);
        }
        i = end;
    }
    if (!open.empty()) return *why = "<" + open.back() + "> is never closed", false;
    return true;
}

// After the per-file lines the failed files are listed, each with its first failure; with --strict a
// warning of the host fails its file, in a process per file as in one.
TEST_F(RunCommand, FailedFilesAreListedBeforeTheSummaryAndStrictFailsOnAWarning) {
    Write("s/a_pass.scenario", "echo fine\n");
    Write("s/b_fail.scenario", "regist\nexpect top TAG_SHOP\nexpect top TAG_INVEN\n");
    Write("s/c_error.scenario", "tapp\n");
    Write("s/d_warned.scenario", "boot\nhook game\n");
    const std::string listed = "failed:\n"
                               "  s/b_fail.scenario:2: expected top TAG_SHOP found an empty stack\n"
                               "  s/c_error.scenario:1: \"tapp\": unknown command (did you mean tap?)\n";
    for (const char* jobs : {"-j 1", "-j 3"}) {
        const Ran ran = Reefui(std::string("run ") + jobs + " s");
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.out.find("FAIL s/c_error.scenario (error)\nPASS s/d_warned.scenario\n" + listed +
                               "2 passed, 2 failed\n"),
                  std::string::npos)
            << ran.out;
        const Ran strict = Reefui(std::string("run --strict ") + jobs + " --filter '*warned*' s");
        EXPECT_EQ(strict.status, 1) << jobs;
        EXPECT_NE(
            strict.out.find("failed:\n  s/d_warned.scenario:2: expected no warning of the host (--strict) "
                            "found host: "),
            std::string::npos)
            << strict.out;
    }
}

TEST_F(RunCommand, TheJUnitReportHoldsOneCaseAFileWithItsFailures) {
    Write("j/pass.scenario", "regist\necho <hello> & \"bye\"\n");
    Write("j/fail.scenario", "regist\nexpect top TAG_SHOP\nexpect text TAG_SHOP 1 \"<b>&\"\n");
    Write("j/bad.scenario", "regist\ntapp 1 2\n");
    for (const char* jobs : {"1", "3"}) {
        const Ran ran = Reefui(std::string("run -j ") + jobs + " --junit reports/junit.xml j");
        EXPECT_EQ(ran.status, 2) << ran.err;
        const std::string xml = ReadFile(root / "reports" / "junit.xml");
        std::string why;
        EXPECT_TRUE(WellFormed(xml, &why)) << why << "\n" << xml;
        EXPECT_NE(xml.find("<testsuites name=\"reefui run\" tests=\"3\" failures=\"1\" errors=\"1\""),
                  std::string::npos)
            << xml;
        size_t cases = 0;
        for (size_t at = xml.find("<testcase "); at != std::string::npos; at = xml.find("<testcase ", at + 1))
            ++cases;
        EXPECT_EQ(cases, 3u);
        EXPECT_NE(xml.find("<testcase classname=\"j\" name=\"bad.scenario\" file=\"j/bad.scenario\" time=\""),
                  std::string::npos)
            << xml;
        EXPECT_NE(
            xml.find("<failure type=\"expectation\" message=\"2 failed: j/fail.scenario:2: expected top "
                     "TAG_SHOP found an empty stack\">"),
            std::string::npos)
            << xml;
        EXPECT_NE(xml.find("j/fail.scenario:3: expected TAG_SHOP 1 text &quot;&lt;b&gt;&amp;&quot; found"),
                  std::string::npos)
            << xml;
        EXPECT_NE(
            xml.find("<error type=\"error\" message=\"j/bad.scenario:2: &quot;tapp&quot;: unknown command "
                     "(did you mean tap?)\">"),
            std::string::npos)
            << xml;
        EXPECT_NE(xml.find("<system-out>&lt;hello&gt; &amp; bye\n</system-out>"), std::string::npos) << xml;
    }
    EXPECT_EQ(Reefui("run --junit j/pass.scenario/junit.xml j/pass.scenario").status, 2);
}

// The message a CI server shows for a case is what went wrong, not the host's warning printed before it.
TEST_F(RunCommand, TheJUnitMessageIsTheFailureNotAWarningBeforeIt) {
    Write("w/fail.scenario", "regist\nopen g_nope 500\nexpect top TAG_SHOP\n");
    Write("w/stop.scenario", "regist\nopen g_nope 500\nrelease\n");
    for (const char* jobs : {"1", "2"}) {
        const Ran ran = Reefui(std::string("run -j ") + jobs + " --junit junit.xml w");
        EXPECT_EQ(ran.status, 2) << ran.err;
        EXPECT_NE(ran.err.find("w/fail.scenario:2: host: OpenUIPanel"), std::string::npos) << ran.err;
        const std::string xml = ReadFile(root / "junit.xml");
        EXPECT_NE(
            xml.find("<failure type=\"expectation\" message=\"1 failed: w/fail.scenario:3: expected top "
                     "TAG_SHOP found an empty stack\">"),
            std::string::npos)
            << xml;
        EXPECT_NE(xml.find("<error type=\"error\" message=\"w/stop.scenario:3: &quot;release&quot;: no press "
                           "is held\">"),
                  std::string::npos)
            << xml;
    }
}

// XML holds only characters: a file name that is not UTF-8 (names are bytes) and what a file printed
// are written as the characters XML allows, so the report stays readable by a CI server.
TEST_F(RunCommand, TheJUnitReportHoldsOnlyWhatXmlCanHold) {
    ScenarioRunner::FileReport report;
    report.path = "j/bad\xffname.scenario";
    report.out = "fish \xf0\x9f\x90\xa0 caf\xc3\xa9 \xef\xbf\xbe\xef\xbf\xbf \xc3\n";
    const fs::path path = root / "junit.xml";
    ASSERT_TRUE(WriteJUnit(path.string(), {report}, 0, nullptr));
    const std::string xml = ReadFile(path);
    EXPECT_TRUE(ValidUtf8(xml)) << xml;
    EXPECT_NE(xml.find("name=\"bad\xef\xbf\xbdname.scenario\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<system-out>fish \xf0\x9f\x90\xa0 caf\xc3\xa9  \xef\xbf\xbd\n</system-out>"),
              std::string::npos)
        << xml;
}

TEST_F(RunCommand, ReferencesAreWrittenUpdatedOrRequiredAsTheFlagsAndCiSay) {
    Write("r/screen.scenario", "regist\ncompare screen.png\n");
    const fs::path reference = root / "r" / "screen.png";

    // With neither flag nor CI, a missing reference is written and the line holds, as the language says;
    // CI set to a false value is no CI.
    for (const char* env : {"", "CI=false", "CI="}) {
        fs::remove(reference);
        const Ran ran = Reefui("run r/screen.scenario", "", env);
        EXPECT_EQ(ran.status, 0) << env << ": " << ran.err;
        EXPECT_NE(ran.out.find("no reference r/screen.png: wrote the screen as the reference"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(reference)) << env;
    }
    // In CI (the variable, or --ci) a missing reference fails and nothing is written.
    for (const auto& [args, env] : {std::pair{"run r/screen.scenario", "CI=true"},
                                    {"run --ci r/screen.scenario", ""},
                                    {"run -j 2 r/screen.scenario r/screen.scenario", "CI=1"}}) {
        fs::remove(reference);
        const Ran ran = Reefui(args, "", env);
        EXPECT_EQ(ran.status, 1) << args << " " << env << ": " << ran.err;
        EXPECT_NE(ran.err.find("r/screen.scenario:2: expected a reference r/screen.png found none"),
                  std::string::npos)
            << ran.err;
        EXPECT_FALSE(fs::exists(reference)) << args << " " << env;
    }
    // --update rewrites a reference that no longer matches, in CI too; then it matches.
    render::Image wrong;
    wrong.width = 4;
    wrong.height = 4;
    wrong.pixels.assign(16, 0xffff00ffu);
    std::string error;
    ASSERT_TRUE(render::WritePng(wrong, reference.string(), &error)) << error;
    EXPECT_EQ(Reefui("run r/screen.scenario", "", "CI=true").status, 1);
    EXPECT_TRUE(fs::exists(root / "artifacts" / "r" / "screen" / "screen.diff.png"));
    // A folder of its own for them, in a process per file too.
    EXPECT_EQ(Reefui("run --artifacts elsewhere -j 2 r/screen.scenario r/screen.scenario").status, 1);
    EXPECT_TRUE(fs::exists(root / "elsewhere" / "r" / "screen" / "screen.actual.png"));
    const Ran updated = Reefui("run --update r/screen.scenario", "", "CI=true");
    EXPECT_EQ(updated.status, 0) << updated.err;
    EXPECT_NE(updated.out.find("updated the reference r/screen.png from the screen"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "r" / "screen.diff.png"));
    EXPECT_EQ(Reefui("run --ci r/screen.scenario", "", "CI=true").status, 0);
}

TEST_F(RunCommand, TheToursScriptHoldsEveryScreenByAReference) {
    const Ran tour = Reefui("tour --out pictures --script golden/tour.scenario --update");
    ASSERT_EQ(tour.status, 0) << tour.err;
    const std::string script = ReadFile(root / "golden" / "tour.scenario");
    EXPECT_NE(script.find("\ngame demo\nregist\ngame logo\ntick 300\n# logo\ncompare references/01-logo.png\n"
                          "expect stack g_logo\n"),
              std::string::npos)
        << script.substr(0, 400);
    EXPECT_NE(script.find("\npress "), std::string::npos);
    EXPECT_NE(script.find("\nmove "), std::string::npos);
    size_t shots = 0;
    for (const auto& entry : fs::directory_iterator(root / "pictures")) {
        if (entry.path().extension() != ".png") continue;
        ++shots;
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(root / "golden" / "references" / entry.path().filename()))
            << entry.path().filename() << " is not its reference";
    }
    EXPECT_GT(shots, 40u);
    EXPECT_EQ(Reefui("run --ci golden").status, 0);

    // A changed screen fails the replay, naming it; recording again takes a screen no longer toured away.
    render::Image image;
    std::string error;
    const fs::path aquarium = root / "golden" / "references" / "05-aquarium.png";
    ASSERT_TRUE(render::ReadPng(aquarium.string(), image, &error)) << error;
    image.pixels[size_t(320 * image.width + 480)] ^= 0x00ffffffu;
    ASSERT_TRUE(render::WritePng(image, aquarium.string(), &error)) << error;
    const Ran changed = Reefui("run --ci golden");
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find(": expected references/05-aquarium.png with no pixel differing"),
              std::string::npos)
        << changed.err;
    Write("golden/references/99-gone.png", "");
    EXPECT_EQ(Reefui("tour --out pictures --script golden/tour.scenario --update").status, 0);
    EXPECT_FALSE(fs::exists(root / "golden" / "references" / "99-gone.png"));
    EXPECT_EQ(Reefui("run --ci golden").status, 0);
    for (const char* bad : {"--references ../up", "--references /abs", "--update --labels", ""})
        EXPECT_EQ(Reefui(std::string("tour --out pictures --script golden/tour.scenario ") + bad +
                         (*bad ? "" : " --update --references refs --labels"))
                      .status,
                  2)
            << bad;

    // Beside the pictures, the texts each screen paints, by the screen's name (the web page's test reads
    // them).
    const std::string texts = ReadFile(root / "pictures" / "texts.tsv");
    EXPECT_NE(texts.find("\n10-shop\tAll\n"), std::string::npos);

    // The contact sheet links each picture to its full size and tells the steps that reached it.
    const std::string html = ReadFile(root / "pictures" / "index.html");
    EXPECT_NE(html.find("<a href=\"03-tutorial.png\"><img src=\"03-tutorial.png\""), std::string::npos);
    EXPECT_NE(html.find("<li>tap TAG_LOGIN 100</li>"), std::string::npos);
    // Its steps are scenario lines: each one understood by the language.
    const std::regex step("<li>([^<]*)</li>");
    std::string lines;
    for (std::sregex_iterator it(html.begin(), html.end(), step), end; it != end; ++it)
        lines += (*it)[1].str() + "\n";
    // (Read, not run: a host popup named by its definition is not opened on a fresh host.)
    std::ostringstream out, err;
    ScenarioRunner runner(out, err);
    AddExtraCommands(runner);
    ScenarioRun run("steps", ".", out, err);
    const CommandTable table = runner.Commands(run);
    std::istringstream each(lines);
    for (std::string line; std::getline(each, line);) {
        std::vector<Word> words = SplitLine(line);
        size_t used = 0;
        const Command* command = table.Find(words, &used);
        ASSERT_NE(command, nullptr) << line;
        std::string name;
        for (size_t i = 0; i < used; ++i) name += (i ? " " : "") + words[i].text;
        words.erase(words.begin(), words.begin() + long(used));
        try {
            command->read(Args(name, words));
        } catch (const LineError& e) {
            ADD_FAILURE() << line << ": \"" << e.word << "\": " << e.message;
        }
    }

    // Against an earlier tour with one picture altered and one missing: those two are marked, no other.
    ASSERT_TRUE(render::ReadPng((root / "pictures" / "05-aquarium.png").string(), image, &error)) << error;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) image.pixels[size_t(y * image.width + x)] = 0xffff00ffu;
    ASSERT_TRUE(render::WritePng(image, (root / "pictures" / "05-aquarium.png").string(), &error)) << error;
    fs::remove(root / "pictures" / "06-status-experience.png");
    // Marked copies an earlier run left in the folder go; other files stay.
    fs::create_directories(root / "again");
    for (const char* stale : {"01-logo.diff.png", "40-gone.layout.png", "notes.txt"})
        std::ofstream(root / "again" / stale) << "stale";
    // Once the web page has been built, the sheet links to it, and each screen in a view state to the
    // page opened in that state; before, no link to a page that is not there.
    EXPECT_EQ(html.find("reefui.html"), std::string::npos);
    Write("out/web/reefui.html", "<!doctype html>");
    const Ran against = Reefui("tour --out again --against pictures");
    EXPECT_EQ(against.status, 0) << against.err;
    EXPECT_NE(against.out.find("2 changed from pictures"), std::string::npos) << against.out;
    EXPECT_TRUE(fs::exists(root / "again" / "05-aquarium.diff.png"));
    const std::string marked = ReadFile(root / "again" / "index.html");
    EXPECT_NE(marked.find("<a href=\"05-aquarium.diff.png\">the difference</a>"), std::string::npos);
    EXPECT_NE(marked.find("(not in the earlier tour)"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "again" / "01-logo.diff.png"));
    EXPECT_FALSE(fs::exists(root / "again" / "40-gone.layout.png"));
    EXPECT_TRUE(fs::exists(root / "again" / "notes.txt"));
    EXPECT_NE(marked.find("<p><a href=\"../out/web/reefui.html\">play it in the browser</a></p>"),
              std::string::npos);
    const size_t shop = marked.find("<b>shop</b>");
    ASSERT_NE(shop, std::string::npos);
    EXPECT_EQ(marked.find("<a href=\"../out/web/reefui.html?view=GS_VIEW_SHOP\">in the browser</a>", shop),
              marked.find("</small> <a href=", shop) + 9);
    const size_t logo = marked.find("<b>logo</b>");
    ASSERT_NE(logo, std::string::npos);
    EXPECT_GT(marked.find("?view=", logo), marked.find("</figure>", logo));
    // The sheet opens with a summary; its links have a colour of their own on the dark background.
    const std::string summary =
        "</h1>\n<p class=\"summary\"><b>" + std::to_string(shots) + "</b> screens, <b>";
    EXPECT_NE(html.find(summary), std::string::npos) << html.substr(0, 1200);
    EXPECT_NE(html.find("</b> layout findings, no earlier tour compared.</p>"), std::string::npos);
    EXPECT_NE(marked.find("<b>2</b> changed from the earlier tour.</p>"), std::string::npos);
    EXPECT_NE(html.find("a{color:#7cc4ff}"), std::string::npos);
}

// An earlier tour of the other form is refused before anything runs: one language's pictures hold none
// of every language's, and the reverse, so every screen would have read as new.
TEST_F(RunCommand, TourAgainstATourOfTheOtherForm) {
    for (const char* picture : {"one/01-logo.png", "every/en/01-logo.png", "every/ko/01-logo.png"}) {
        fs::create_directories((root / picture).parent_path());
        std::ofstream(root / picture) << "png";
    }
    const struct {
        std::string args, says;
    } cases[] = {
        {"--language all --against one", "--against one: no earlier tour's pictures in its ko/ ("},
        {"--against every",
         "--against every: no earlier tour's pictures in it (a tour --language all's en tour"},
        {"--language ja --against every", "--against every: no earlier tour's pictures in it\n"},
    };
    for (const auto& c : cases) {
        const Ran ran = Reefui("tour --out fresh " + c.args);
        EXPECT_EQ(ran.status, 2) << c.args;
        EXPECT_NE(ran.err.find(c.says), std::string::npos) << c.args << "\n" << ran.err;
        EXPECT_FALSE(fs::exists(root / "fresh")) << c.args;
    }
}

// --scale draws the tour's pictures at that many pixels a point; a script's references are drawn at one.
TEST_F(RunCommand, TourDrawsItsPicturesAtTheScaleAskedFor) {
    const Ran small = Reefui("tour --out small --scale 0.5");
    ASSERT_EQ(small.status, 0) << small.err;
    render::Image image;
    std::string error;
    ASSERT_TRUE(render::ReadPng((root / "small" / "05-aquarium.png").string(), image, &error)) << error;
    EXPECT_EQ(image.width, 480);
    EXPECT_EQ(image.height, 320);
    for (const char* bad : {"--scale 2 --script s/tour.scenario", "--scale 0", "--scale 9"}) {
        const Ran ran = Reefui(std::string("tour --out refused ") + bad);
        EXPECT_EQ(ran.status, 2) << bad;
        EXPECT_FALSE(fs::exists(root / "refused")) << bad;
    }
}

// The shipped golden tour is the tour as it walks now: a changed walk records it again.
TEST(GoldenTour, TheShippedScriptIsTheToursOwn) {
    const TourResult result = RunTour("", false);
    ASSERT_EQ(result.status, 0) << result.error;
    std::string now;
    for (const std::string& line : TourScript(result, "references")) now += line + "\n";
    EXPECT_EQ(ReadFile(fs::path(REEFUI_TEST_DIR) / "tour" / "tour.scenario"), now)
        << "record it again: reefui tour --script tests/tour/tour.scenario --update";
}

TEST(RunColour, PassFailAndFailedExpectationsInColourOnlyWhenAsked) {
    for (const bool colour : {false, true}) {
        std::ostringstream out, err;
        ScenarioRunner runner(out, err);
        runner.colour_out = runner.colour_err = colour;
        const fs::path file =
            fs::temp_directory_path() / ("reefui_run_colour_" + std::to_string(getpid()) + ".scenario");
        std::ofstream(file) << "regist\nexpect top TAG_SHOP\n";
        EXPECT_EQ(runner.RunFiles({file.string()}), 1);
        fs::remove(file);
        EXPECT_EQ(out.str().find("\x1b[31mFAIL\x1b[0m "), colour ? 0u : std::string::npos) << out.str();
        EXPECT_EQ(err.str().starts_with("\x1b[31m"), colour) << err.str();
    }
}

} // namespace
} // namespace reef::app
