// reefui play without a window: its set-up leaves the panels on the window's own host, whichever way the
// window starts. (The window itself is checked under a virtual display: tests/CMakeLists.txt.)
#include "app/play.h"
#include "tests/test_files.h"
#include "ui/bind_ui_files.h"

#include "app/listing.h"
#include "app/scenario.h"
#include "render/render.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace reef::app {
namespace {

namespace fs = std::filesystem;

// Runs the set-up twice, without a view and with GS_VIEW_SHOP, and asks of each that the global
// Host() is the window's own and that the expected panel is stacked after the clock has run.
TEST(Play, TheSetUpLeavesThePanelsOnTheWindowsOwnHost) {
    const struct {
        const char* name;
        std::optional<int> view;
        int stacked; // a panel stacked once the clock has run
    } starts[] = {{"from the logo", std::nullopt, TAG_MAINTITLE}, {"into the shop", GS_VIEW_SHOP, TAG_SHOP}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        // A new session for each start, destroyed at the end of its pass, so the second start
        // takes nothing from the first one's session.
        WindowSession window;
        std::string error, warning;
        ASSERT_TRUE(SetUpWindow(window, start.view, &error, &warning)) << error;
        EXPECT_EQ(warning, "");
        // Compares addresses, not contents: panels reach their host through Host(), so a second
        // host would receive panels the window does not show.
        EXPECT_EQ(&Host(), &window.host());
        // Long enough for the logo to end and the title to open, on the host the panels reach.
        for (int frame = 0; frame < 1500; ++frame) window.host().Tick(1.0f / 60);
        // 1500 frames of 1/60 s are 25 seconds of clock. IsStacked asks only for presence, so
        // another panel may lie above this one.
        EXPECT_TRUE(window.host().IsStacked(start.stacked));
    }
}

// SDL's event queue, as the window reads it: events pushed here are what a person's mouse and keys give.
class Events {
  public:
    // Only the event subsystem is started, so no display is needed. A constructor returns nothing,
    // so the result is kept for the test to assert on.
    Events() { started_ = SDL_Init(SDL_INIT_EVENTS) == 0; }
    ~Events() { SDL_Quit(); }
    bool started() const { return started_; }

    // A point of the screen (points, origin at the centre) to a pixel of the 960 x 640 window.
    static void Mouse(Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        // The window's origin is its top left corner with y running down, hence half the size
        // added to x and y subtracted from half the height: the point (100, 50) becomes the pixel
        // (580, 270).
        const int x = int(std::lround(p.x + 480)), y = int(std::lround(320 - p.y));
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // A motion carries the held buttons itself, so every motion pushed here is a drag with
            // the left button down.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            // Press and release share this branch; the type set above tells them apart.
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local may go out of scope. Nothing acts on
        // it until the window reads the queue in a later frame.
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

  private:
    bool started_ = false;
};

// Adds up the milliseconds of the script's tick lines and passes over all others: "tick 480"
// followed by "tick 16" gives 496. The text after "tick " must begin with a number, as std::stoi
// throws otherwise.
int TickedMs(const std::string& script) {
    int ms = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("tick ")) ms += std::stoi(line.substr(5));
    return ms;
}

TEST(Play, ARecordingReplaysToTheWindowsLastFramePixelForPixel) {
    Events events;
    ASSERT_TRUE(events.started()) << SDL_GetError();
    const fs::path dir = fs::temp_directory_path() / ("reefui_play_record_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayOptions options;
    options.view = GS_VIEW_BASE;
    options.record = (dir / "recorded.scenario").string();
    PlayWindow window(options);
    std::string error;
    ASSERT_TRUE(window.Start(&error)) << error;
    int advancing = 0;
    auto frames = [&](int n, bool advance = true) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window.Frame());
        advancing += advance ? n : 0;
    };
    frames(30);

    // A held press on a sea animal opens its ring of commands.
    const game::Thing& animal = window.game().things()[size_t(window.game().FindThing(ENTITY_SEANIMAL))];
    const Vec2 at = window.game().ScreenOf(animal);
    Events::Mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(25);
    Events::Mouse(SDL_MOUSEBUTTONUP, at);
    frames(60);
    ASSERT_EQ(window.host().Stack().back(), TAG_SEANIMAL_RINGCMD);

    // A turning drag: from a button of the ring around its centre, a frame a step.
    const auto press = window.host().TapPoint(window.host().SearchUI(TAG_SEANIMAL_RINGCMD, 2100));
    ASSERT_TRUE(press);
    const Vec2 centre =
        window.host().ScreenTransform(window.host().SearchUI(TAG_SEANIMAL_RINGCMD, 2000)).apply(Vec2{});
    const float radius = std::hypot(press->x - centre.x, press->y - centre.y);
    const float start = std::atan2(press->y - centre.y, press->x - centre.x);
    const RotateData* ring = window.host().SearchUI(TAG_SEANIMAL_RINGCMD, 2000)->as<RotateData>();
    ASSERT_NE(ring, nullptr);
    const float angle = ring->angle;
    Events::Mouse(SDL_MOUSEBUTTONDOWN, *press);
    frames(2);
    for (int step = 1; step <= 12; ++step) {
        const float a = start + 0.06f * float(step);
        Events::Mouse(SDL_MOUSEMOTION, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        frames(1);
    }
    Events::Mouse(SDL_MOUSEBUTTONUP,
                  {centre.x + radius * std::cos(start + 0.72f), centre.y + radius * std::sin(start + 0.72f)});
    EXPECT_GT(std::fabs(ring->angle - angle), 10.0f) << "the drag turns the ring";
    frames(40);

    // Paused, the clock stands still; `.` steps it by one frame.
    Events::Key(SDLK_SPACE);
    frames(10, false);
    EXPECT_TRUE(window.paused());
    Events::Key(SDLK_PERIOD);
    frames(1, false);
    ++advancing;
    Events::Key(SDLK_SPACE);
    frames(1);

    // A release outside the element it pressed: the ring's button is not tapped.
    const auto menu = window.host().TapPoint(window.host().SearchUI(TAG_SEANIMAL_RINGCMD, 2101));
    ASSERT_TRUE(menu);
    Events::Mouse(SDL_MOUSEBUTTONDOWN, *menu);
    frames(5);
    Events::Mouse(SDL_MOUSEMOTION, {menu->x + 150, menu->y - 200});
    frames(5);
    Events::Mouse(SDL_MOUSEBUTTONUP, {menu->x + 150, menu->y - 200});
    frames(60);
    EXPECT_EQ(window.host().Stack().back(), TAG_SEANIMAL_RINGCMD) << "no command was given";
    ASSERT_TRUE(window.FinishRecording(&error)) << error;

    const std::string script = reef::tests::ReadFile(options.record);
    EXPECT_NE(
        script.find(
            "\ngame demo\nscreen 960 640\nlanguage en\nboot\nstate GS_VIEW_BASE true\ntick 480\npress "),
        std::string::npos)
        << script;
    EXPECT_NE(script.find("\nmove "), std::string::npos);
    EXPECT_EQ(TickedMs(script), 16 * advancing) << "the clock advances in whole 16 ms steps, as written";
    std::string stack;
    for (int tag : window.host().Stack()) stack += " " + ConstantName(tag, "TAG_");
    EXPECT_TRUE(script.ends_with("\nexpect stack" + stack + "\n")) << script;

    // The replay, one shot added at its end, gives the window's last frame again.
    std::ofstream(options.record, std::ios::app) << "shot replayed.png\n";
    std::ostringstream out, err;
    ScenarioRunner runner(out, err, dir.string());
    AddExtraCommands(runner);
    EXPECT_EQ(runner.RunFile(options.record).status, 0) << err.str();
    render::Image replayed;
    ASSERT_TRUE(render::ReadPng((dir / "replayed.png").string(), replayed, &error)) << error;
    const render::Image& last = window.last_frame();
    ASSERT_EQ(replayed.width, last.width);
    ASSERT_EQ(replayed.height, last.height);
    long differing = 0;
    for (size_t i = 0; i < last.pixels.size(); ++i) differing += replayed.pixels[i] != last.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ";
    fs::remove_all(dir);
}

// A copy of the data folder that the session reads (REEFUI_DATA), removed again at the end.
struct DataCopy {
    explicit DataCopy(const std::string& name)
        : dir(fs::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::copy(REEFUI_DATA_DIR, dir, fs::copy_options::recursive);
        setenv("REEFUI_DATA", dir.c_str(), 1);
    }
    ~DataCopy() {
        unsetenv("REEFUI_DATA");
        fs::remove_all(dir);
    }
    // Rewrites a file, its time moved on so that the window sees the change.
    void Write(const fs::path& file, const std::string& text, int seconds = 2) const {
        std::ofstream(file, std::ios::binary) << text;
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
    }
    fs::path dir;
};

// Every text of a string table with `mark` after it.
std::string Marked(const std::string& table, const std::string& mark) {
    std::string out, line;
    std::istringstream in(table);
    while (std::getline(in, line)) out += line + (line.find('\t') != std::string::npos ? mark : "") + "\n";
    return out;
}

// A window driven by SDL's queue, recording to a file in a folder of its own.
struct RecordedWindow {
    explicit RecordedWindow(const fs::path& folder, std::optional<int> view = GS_VIEW_BASE) : dir(folder) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.view = view;
        options.record = (dir / "recorded.scenario").string();
        window = std::make_unique<PlayWindow>(options);
    }
    ~RecordedWindow() { fs::remove_all(dir); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->Frame());
    }
    // A press and release at the element's tap point, `hold` frames apart.
    void Tap(int tag, int id, int hold = 3) {
        const auto at = window->host().TapPoint(window->host().SearchUI(tag, id));
        ASSERT_TRUE(at) << ConstantName(tag, "TAG_") << " " << id;
        Events::Mouse(SDL_MOUSEBUTTONDOWN, *at);
        Frames(hold);
        Events::Mouse(SDL_MOUSEBUTTONUP, *at);
    }
    // The recording written and replayed: its status, and the pixels of its end that differ from the
    // window's last frame.
    std::pair<int, long> Replay(std::string* err) {
        std::string error;
        if (!window->FinishRecording(&error)) {
            *err = error;
            return {-1, -1};
        }
        std::ofstream(options.record, std::ios::app) << "shot replayed.png\n";
        std::ostringstream out, messages;
        ScenarioRunner runner(out, messages, dir.string());
        AddExtraCommands(runner);
        const int status = runner.RunFile(options.record).status;
        *err = messages.str();
        render::Image replayed;
        if (!render::ReadPng((dir / "replayed.png").string(), replayed, &error)) return {status, -1};
        const render::Image& last = window->last_frame();
        if (replayed.width != last.width || replayed.height != last.height) return {status, -1};
        long differing = 0;
        for (size_t i = 0; i < last.pixels.size(); ++i) differing += replayed.pixels[i] != last.pixels[i];
        return {status, differing};
    }
    std::string Script() const { return reef::tests::ReadFile(options.record); }

    fs::path dir;
    PlayOptions options;
    std::unique_ptr<PlayWindow> window;
};

// The window sets its session up anew on a strings edit and keeps the screen, a popup and a held press
// too; the recording says where, and its replay does the same with the same data, to the same picture.
// Taps read as taps by name, a host's popup by its definition; a press dragged off its button, and a press
// held while the screen is saved or reloaded, stay presses at their points.
TEST(Play, ARecordingThatSpansAStringsReloadReplays) {
    Events events;
    ASSERT_TRUE(events.started()) << SDL_GetError();
    const DataCopy data("reefui_play_reload_record");
    RecordedWindow rec(fs::temp_directory_path() / ("reefui_play_reload_rec_" + std::to_string(getpid())));
    std::string error;
    ASSERT_TRUE(rec.window->Start(&error)) << error;
    rec.Frames(30);
    // The conch of the status bar asks yes or no in a popup the host opens; its Cancel closes it.
    rec.Tap(TAG_BASEMENU_UNDER, 1000);
    rec.Frames(30);
    const int asked = rec.window->host().Stack().back();
    ASSERT_EQ(rec.window->host().TagOfDefinition("g_popup_yes_no"), asked);
    rec.Tap(asked, 1001);
    rec.Frames(30);
    ASSERT_FALSE(rec.window->host().IsStacked(asked));
    // Pressed on the menu's arrow and dragged off it: nothing is tapped.
    const auto arrow = rec.window->host().TapPoint(rec.window->host().SearchUI(TAG_BASEMENU, 2000));
    ASSERT_TRUE(arrow);
    Events::Mouse(SDL_MOUSEBUTTONDOWN, *arrow);
    rec.Frames(2);
    for (int step = 1; step <= 4; ++step) {
        Events::Mouse(SDL_MOUSEMOTION, {arrow->x - 40.0f * float(step), arrow->y - 30.0f * float(step)});
        rec.Frames(1);
    }
    Events::Mouse(SDL_MOUSEBUTTONUP, {arrow->x - 160, arrow->y - 120});
    rec.Frames(30);
    rec.Tap(TAG_BASEMENU, 2000);
    rec.Frames(30);
    rec.Tap(TAG_BASEMENU, 3004);
    rec.Frames(60);
    ASSERT_EQ(rec.window->host().Stack().back(), TAG_OPTION_POPUP);
    // The inspector, the pointer over OK: the line to paste is printed.
    const auto ok = rec.window->host().TapPoint(rec.window->host().SearchUI(TAG_OPTION_POPUP, 2002));
    ASSERT_TRUE(ok);
    testing::internal::CaptureStdout();
    Events::Key(SDLK_F3);
    Events::Mouse(SDL_MOUSEMOTION, *ok);
    rec.Frames(1);
    Events::Key(SDLK_F3);
    rec.Frames(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tap TAG_OPTION_POPUP \"OK\"\n");
    // The strings change while the popup is open and a press is held on its close button: the popup and
    // the press stay, the release closes it.
    const auto close = rec.window->host().TapPoint(rec.window->host().SearchUI(TAG_OPTION_POPUP, 9000));
    ASSERT_TRUE(close);
    Events::Mouse(SDL_MOUSEBUTTONDOWN, *close);
    rec.Frames(3);
    const fs::path strings = data.dir / "strings" / "en.tsv";
    data.Write(strings, Marked(reef::tests::ReadFile(strings), " *"));
    rec.window->CheckData();
    EXPECT_EQ(rec.window->host().Stack().back(), TAG_OPTION_POPUP) << "the popup is kept";
    rec.Frames(3);
    // F1 and F2 while the press is held: the stack expected, the screen compared with the saved picture.
    testing::internal::CaptureStdout();
    Events::Key(SDLK_F1);
    Events::Key(SDLK_F2);
    rec.Frames(1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("TAG_OPTION_POPUP"), std::string::npos) << printed;
    EXPECT_TRUE(fs::exists(rec.dir / "recorded" / "reefui-001.png")) << printed;
    Events::Mouse(SDL_MOUSEBUTTONUP, *close);
    rec.Frames(60);
    EXPECT_NE(rec.window->host().Stack().back(), TAG_OPTION_POPUP) << "the held press closes it";

    const auto [status, differing] = rec.Replay(&error);
    EXPECT_EQ(status, 0) << error;
    EXPECT_EQ(differing, 0) << "the replay ends on the window's last frame";
    const std::string script = rec.Script();
    for (const char* tap : {"\ntap TAG_BASEMENU_UNDER 1000\n", "\ntap g_popup_yes_no 1001\n",
                            "\ntap TAG_BASEMENU 2000\n", "\ntap TAG_BASEMENU 3004\n"})
        EXPECT_NE(script.find(tap), std::string::npos) << tap << script;
    // The press dragged off the arrow, at the point the window got, before the frames it was held.
    const size_t dragged = script.find("\ntick 32\nmove ");
    ASSERT_NE(dragged, std::string::npos) << script;
    EXPECT_EQ(script.substr(script.rfind('\n', dragged - 1) + 1, 6), "press ") << script;
    EXPECT_NE(script.find("\ntick 48\nreload strings\ntick 48\n"
                          "expect stack TAG_GAME TAG_BASEMENU TAG_BASEMENU_UNDER TAG_OPTION_POPUP\n"
                          "compare recorded/reefui-001.png\ntick 16\nrelease\n"),
              std::string::npos)
        << script;
}

// `reload strings` in a scenario keeps the screen by replaying the acting lines onto the fresh session, once
// (what the game was told does not double); where the new data change what a recorded touch reaches, the
// replay cannot reach the same stack and the view is entered again, saying so. The test's `edit` changes
// the data between lines; `told` prints what the game was told so far.
TEST(Play, AScenarioReloadKeepsTheScreenOrEntersTheViewAgain) {
    const struct {
        const char* name;
        bool shrink;         // the menu bar's arrow shrunk to 2 x 2, away from where the press lands
        const char* expects; // after the reload
    } cases[] = {
        {"kept", false,
         "expect stack TAG_GAME TAG_BASEMENU TAG_BASEMENU_UNDER TAG_OPTION_POPUP\n"
         "expect sounds\n"
         "dump TAG_OPTION_POPUP\n"},
        {"entered again", true, "expect stack TAG_GAME TAG_BASEMENU TAG_BASEMENU_UNDER\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataCopy data("reefui_scenario_reload");
        std::ostringstream out, err;
        ScenarioRunner runner(out, err, data.dir.string());
        AddExtraCommands(runner);
        runner.AddCommands([&](CommandTable& table, ScenarioRun&) {
            table.Add("edit", {[&](const Args&) -> Step {
                                   return [&](ScenarioRun&) {
                                       const fs::path strings = data.dir / "strings" / "en.tsv";
                                       data.Write(strings, Marked(reef::tests::ReadFile(strings), " *"));
                                       if (!c.shrink) return;
                                       const fs::path hud = data.dir / "sheets" / "hud.tsv";
                                       std::string sheet = reef::tests::ReadFile(hud);
                                       const std::string arrow = "frame\tpopup_info\t44\t30\t50\t";
                                       ASSERT_NE(sheet.find(arrow), std::string::npos);
                                       sheet.replace(sheet.find(arrow), arrow.size(),
                                                     "frame\tpopup_info\t44\t2\t2\t");
                                       data.Write(hud, sheet);
                                   };
                               },
                               false});
            table.Add("told", {[](const Args&) -> Step {
                                   return [](ScenarioRun& run) {
                                       run.out() << "told " << run.recording().sounds.size() << " "
                                                 << run.recording().listened.size() << " "
                                                 << run.recording().events.size() << "\n";
                                   };
                               },
                               false});
        });
        const std::string text = std::string("game demo\nboot\nstate GS_VIEW_BASE true\ntick 500\n"
                                             // the arrow, pressed above its centre
                                             "press 411 295\ntick 48\nrelease\ntick 500\n"
                                             "tap TAG_BASEMENU 3004\ntick 1000\n"
                                             "expect top TAG_OPTION_POPUP\n"
                                             "expect sounds SOUND__Y_BGM_BRIGHT SOUND__Y_BASE_BUTTON_01 "
                                             "SOUND__Y_BASE_BUTTON_01\n"
                                             "told\nedit\nreload strings\ntold\n") +
                                 c.expects;
        const ScenarioRunner::Result result = runner.RunText(text, (data.dir / "reload.scenario").string());
        EXPECT_EQ(result.status, 0) << err.str();
        const std::string printed = out.str();
        const size_t first = printed.find("told "), second = printed.find("told ", first + 1);
        ASSERT_NE(second, std::string::npos) << printed;
        const std::string before = printed.substr(first, printed.find('\n', first) - first);
        const std::string after = printed.substr(second, printed.find('\n', second) - second);
        EXPECT_EQ(after == before, !c.shrink) << before << " / " << after;
        EXPECT_EQ(printed.find("does not reach the same screen") != std::string::npos, c.shrink) << printed;
        if (!c.shrink) {
            EXPECT_NE(printed.find("\"Sound *\""), std::string::npos) << "the new strings show";
        }
    }
}

// The options popup's OK changes the language in the window with a press held across the change; a strings
// reload after it keeps the language, the screen and the model the change carried over. The recording
// replays both in the runner, which changes the language at the same step, to the same picture.
TEST(Play, ARecordingThatSpansAChangeOfLanguageReplays) {
    Events events;
    ASSERT_TRUE(events.started()) << SDL_GetError();
    const DataCopy data("reefui_play_language_record");
    RecordedWindow rec(fs::temp_directory_path() / ("reefui_play_language_rec_" + std::to_string(getpid())));
    std::string error;
    ASSERT_TRUE(rec.window->Start(&error)) << error;
    rec.Frames(30);
    rec.Tap(TAG_BASEMENU, 2000);
    rec.Frames(30);
    rec.Tap(TAG_BASEMENU, 3004);
    rec.Frames(30);
    rec.Tap(TAG_OPTION_POPUP, 1000); // the music off: the model a fresh game must take
    rec.Frames(10);
    ASSERT_FALSE(rec.window->game().player().music);
    rec.Tap(TAG_OPTION_POPUP, 2000); // English to Korean
    rec.Frames(10);
    rec.Tap(TAG_OPTION_POPUP, 2002);
    // Held while the popup closes and the panels are built anew; its release then goes nowhere.
    Events::Mouse(SDL_MOUSEBUTTONDOWN, {0, -100});
    rec.Frames(30);
    Events::Mouse(SDL_MOUSEBUTTONUP, {0, -100});
    ASSERT_EQ(rec.window->host().GetLanguage(), 0);
    rec.Tap(TAG_BASEMENU, 2000);
    rec.Frames(30);
    rec.Tap(TAG_BASEMENU, 3000);
    rec.Frames(60);
    ASSERT_EQ(rec.window->host().CurrentState(), GS_VIEW_SHOP);

    const std::vector<int> stack = rec.window->host().Stack();
    const fs::path strings = data.dir / "strings" / "ko.tsv";
    data.Write(strings, Marked(reef::tests::ReadFile(strings), " *"));
    rec.window->CheckData();
    EXPECT_EQ(rec.window->host().GetLanguage(), 0);
    EXPECT_EQ(rec.window->host().Stack(), stack) << "the screen is kept";
    EXPECT_FALSE(rec.window->game().player().music) << "the game takes the model the change carried over";
    rec.Frames(30);

    const auto [status, differing] = rec.Replay(&error);
    EXPECT_EQ(status, 0) << error << rec.Script();
    EXPECT_EQ(differing, 0) << "the replay ends on the window's last frame, in Korean";
}

// A recording that cannot be written is refused before the person plays, not after: the session is not
// played for nothing.
TEST(Play, ARecordingThatCannotBeWrittenIsRefusedAtTheStart) {
    PlayOptions options;
    options.view = GS_VIEW_BASE;
    options.record = (fs::temp_directory_path() / ("reefui_play_nowhere_" + std::to_string(getpid())) /
                      "recorded.scenario")
                         .string();
    PlayWindow window(options);
    std::string error;
    EXPECT_FALSE(window.Start(&error));
    EXPECT_EQ(error, options.record + ": cannot be written (no such file or directory)");
}

TEST(Play, TheViewIsAViewStateAndTheArgumentsAreChecked) {
    const struct {
        std::vector<const char*> args;
        // Empty means that play goes on; a number is the status to end with, 0 after the help and
        // 2 for refused arguments.
        std::optional<int> status;
        std::optional<int> view;
    } cases[] = {
        {{"play", "--view", "GS_VIEW_SHOP"}, std::nullopt, GS_VIEW_SHOP},
        {{"play", "--view", "5"}, std::nullopt, 5},
        {{"play", "--view", "TAG_SHOP"}, 2, std::nullopt},
        {{"play", "--view", "GS_VIEW_SHOPP"}, 2, std::nullopt},
        {{"play", "--view", "999"}, 2, std::nullopt},
        {{"play", "--frames", "0"}, 2, std::nullopt},
        {{"play", "--help"}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        // The function takes char**, as main does, so the literals' const is cast away; they must
        // not be written to.
        for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
        // Fresh options for each case, so a refused view must leave `view` empty and no earlier
        // value can hide it.
        PlayOptions options;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<int> status = ReadPlayArguments(int(argv.size()), argv.data(), options);
        // Both captures have to end before the next case starts new ones. The standard output is
        // dropped, the error text goes into the failure message.
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args.back() << ": " << err;
        EXPECT_EQ(options.view, c.view) << c.args.back();
    }
}

TEST(Play, AnEditedStringTableShowsAtOnceAndABadOneKeepsTheOld) {
    const fs::path data = fs::temp_directory_path() / ("reefui_play_reload_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::copy(REEFUI_DATA_DIR, data, fs::copy_options::recursive);
    setenv("REEFUI_DATA", data.c_str(), 1);
    PlayOptions options;
    options.view = GS_VIEW_BASE;
    PlayWindow window(options);
    std::string error;
    ASSERT_TRUE(window.Start(&error)) << error;
    // How many texts on the panels show `text`.
    auto showing = [&](const std::string& text) {
        int count = 0;
        std::vector<const Element*> todo;
        for (const auto& panel : window.host().Panels())
            if (panel->root) todo.push_back(panel->root);
        while (!todo.empty()) {
            const Element* e = todo.back();
            todo.pop_back();
            if (const TextData* t = e->as<TextData>(); t && t->text == text) ++count;
            for (const Element* c = e->first_child(); c; c = c->next_sibling()) todo.push_back(c);
        }
        return count;
    };
    const fs::path strings = data / "strings" / "en.tsv";
    std::string table = reef::tests::ReadFile(strings);
    // A string of the table that a text on the screen shows.
    std::string line, before;
    std::istringstream lines(table);
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.size() < tab + 4) continue;
        if (showing(line.substr(tab + 1)) > 0) {
            before = line;
            break;
        }
    }
    ASSERT_NE(before, "") << "no text of the table on the screen";
    const std::string id = before.substr(0, before.find('\t'));
    const int shown = showing(before.substr(id.size() + 1));
    const auto write = [&](const std::string& text) {
        std::ofstream(strings, std::ios::binary) << text;
        fs::last_write_time(strings, fs::last_write_time(strings) + std::chrono::seconds(2));
        window.CheckData();
    };
    std::string edited = table;
    edited.replace(edited.find(before), before.size(), id + "\tReloaded!");
    write(edited);
    EXPECT_EQ(showing("Reloaded!"), shown) << "every text of that string shows the edit";
    EXPECT_EQ(window.host().CurrentState(), GS_VIEW_BASE) << "reopened in the same view";
    EXPECT_TRUE(window.Frame());
    write("not a table\n");
    EXPECT_EQ(showing("Reloaded!"), shown) << "a bad file keeps the old strings";
    EXPECT_NE(window.Title().find("en.tsv"), std::string::npos) << window.Title();
    EXPECT_TRUE(window.Frame());

    // A sheet file: a frame's new size is drawn at once, a bad line keeps the catalogue as it was.
    const fs::path common = data / "sheets" / "common.tsv";
    const auto touch = [&](const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(4));
        window.CheckData();
    };
    // All or nothing: a sheets edit while the strings are bad loads neither, and stays pending until the
    // strings are mended; then both load. Before, the sheets loaded alone on a session left empty.
    touch(common, "frame reloaded_sheet 0 10 20 #ff0000 button\n");
    EXPECT_EQ(window.host().Sheets().Find("reloaded_sheet"), nullptr)
        << "nothing loads while one file is bad";
    EXPECT_NE(window.Title().find("en.tsv"), std::string::npos)
        << "the strings' error stands until they load";
    write(edited);
    EXPECT_NE(window.host().Sheets().Find("reloaded_sheet"), nullptr) << "the pending sheets load with them";
    EXPECT_EQ(window.host().CurrentState(), GS_VIEW_BASE);
    EXPECT_FALSE(window.host().Stack().empty());
    EXPECT_EQ(window.Title().find("en.tsv"), std::string::npos) << window.Title();
    // A strings edit and a bad sheets line together: the screen and its data stay as they were.
    touch(common, "frame broken\n");
    edited.replace(edited.find(id + "\tReloaded!"), id.size() + 10, id + "\tAgain!");
    write(edited);
    EXPECT_EQ(showing("Again!"), 0) << "the strings wait for the sheets";
    EXPECT_EQ(showing("Reloaded!"), shown);
    EXPECT_EQ(window.host().CurrentState(), GS_VIEW_BASE);
    EXPECT_NE(window.host().Sheets().Find("reloaded_sheet"), nullptr) << "a bad file keeps the old sheets";
    EXPECT_NE(window.Title().find("common.tsv"), std::string::npos) << window.Title();
    unsetenv("REEFUI_DATA");
    fs::remove_all(data);
}

} // namespace
} // namespace reef::app

namespace reef::app {
namespace {

TEST(Play, TheOptionsPopupsArrowsAndOkSwitchTheLanguageAndTheGameKeepsItsModel) {
    Events events;
    ASSERT_TRUE(events.started()) << SDL_GetError();
    PlayOptions options;
    options.view = GS_VIEW_BASE;
    PlayWindow window(options);
    std::string error;
    ASSERT_TRUE(window.Start(&error)) << error;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window.Frame());
    };
    auto tap = [&](int tag, int id) {
        const auto at = window.host().TapPoint(window.host().SearchUI(tag, id));
        ASSERT_TRUE(at) << "element " << id << " of panel " << tag;
        window.host().Touch(TouchPhase::Down, *at);
        window.host().Touch(TouchPhase::Up, *at);
        frames(30);
    };
    auto shown_name = [&] {
        std::vector<int> shown;
        for (int k = 0; k < 5; ++k)
            if (window.host().SearchUI(TAG_OPTION_POPUP, 4000 + k)->visible()) shown.push_back(k);
        return shown;
    };
    auto open_options = [&] {
        tap(TAG_BASEMENU, 2000);
        tap(TAG_BASEMENU, 3004);
        ASSERT_TRUE(window.host().IsStacked(TAG_OPTION_POPUP));
    };
    open_options();
    EXPECT_EQ(shown_name(), std::vector<int>{1}) << "it opens on the language spoken";
    tap(TAG_OPTION_POPUP, 1000); // the music off: the model the new panels must find as it was
    const bool music = window.game().player().music;
    ASSERT_FALSE(music);

    // Stepped, then closed: the choice is dropped.
    tap(TAG_OPTION_POPUP, 2001);
    tap(TAG_OPTION_POPUP, 2001);
    EXPECT_EQ(shown_name(), std::vector<int>{3});
    tap(TAG_OPTION_POPUP, 9000);
    EXPECT_EQ(window.host().GetLanguage(), 1);
    open_options();
    EXPECT_EQ(shown_name(), std::vector<int>{1});

    // Stepped to the list's simplified Chinese (its fourth name), then OK: index 4, in new panels.
    tap(TAG_OPTION_POPUP, 2001);
    tap(TAG_OPTION_POPUP, 2001);
    tap(TAG_OPTION_POPUP, 2002);
    frames(10);
    EXPECT_EQ(window.host().GetLanguage(), 4);
    EXPECT_EQ(window.host().CurrentState(), GS_VIEW_BASE);
    EXPECT_FALSE(window.host().IsStacked(TAG_OPTION_POPUP));
    const TextData* name = window.host().SearchUI(TAG_OPTION_POPUP, 4003)->as<TextData>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "简体中文");
    EXPECT_EQ(window.game().player().music, music);
    // The popup opens again on the new language's name, its list's place 3.
    open_options();
    EXPECT_EQ(shown_name(), std::vector<int>{3});
}

} // namespace
} // namespace reef::app
