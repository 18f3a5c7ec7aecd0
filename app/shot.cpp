// reefui shot VIEW FILE.png: one screen of the booted game, to a PNG.
#include "app/commands.h"
#include "app/layout.h"
#include "app/listing.h"
#include "app/read_word.h"
#include "app/scenario.h"
#include "app/screen_steps.h"
#include "app/session.h"
#include "app/signals.h"
#include "game/stand_in_game.h"
#include "host/file_write.h"
#include "render/render.h"
#include "render/string_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace reef::app {

namespace {

// A step's swipe and drag take as long as the scenario language's do by default.
constexpr float kDragMs = 200;

// Ticks until nothing runs any more, at most ten seconds of the host's clock.
void Settle(UIHost& host) {
    // 600 ticks of 1/60 s make the ten seconds. Busy is asked before each tick, so an idle host's
    // clock does not move, and a host still busy at the end is left so without a message.
    for (int i = 0; i < 600 && host.Busy(); ++i) host.Tick(1.0f / 60);
}

// The clock runs 50 ms between down and up, so the host sees a short press and not both phases at
// one instant. What the release starts is left running; RunStep settles it.
void PressAt(UIHost& host, Vec2 p) {
    host.Touch(TouchPhase::Down, p);
    host.Tick(0.05f);
    host.Touch(TouchPhase::Up, p);
}

// X,Y into `p`; false with `problem` set for a bad number, or left empty when the comma is missing.
bool ReadPoint(const std::string& word, const char* x_name, const char* y_name, Vec2& p,
               std::string* problem) {
    // Splits at the first comma: "12,-30" gives 12 and -30, while in "1,2,3" the second word is
    // "2,3". `p` is written once both numbers are read, so a failure leaves it as it was.
    const size_t comma = word.find(',');
    if (comma == std::string::npos) return false;
    const std::optional<float> x = ReadNumber(word.substr(0, comma), x_name, problem);
    // Y is not read after a bad X, so `problem` tells of the first bad number.
    const std::optional<float> y = x ? ReadNumber(word.substr(comma + 1), y_name, problem) : std::nullopt;
    if (!y) return false;
    p = {*x, *y};
    return true;
}

// Reads one step's argument; an empty string on success, else what is wrong.
std::string ReadStep(const std::string& option, const std::string& arg, ScreenStep& step) {
    // Kept as typed, such as "--tap 12:3", so that RunStep can name the step when it fails long
    // after parsing.
    step.word = option + " " + arg;
    std::string problem;
    // The two words of TAG:ID, TAG=V or X,Y; the second is absent without the separator.
    auto split = [&arg](char separator) {
        // Cuts at the first separator, so a later one stays in the second word. "12:" gives a
        // present but empty second word, "12" gives none; the callers tell the two apart.
        const size_t at = arg.find(separator);
        return std::pair{arg.substr(0, at), at == std::string::npos ? std::optional<std::string>()
                                                                    : std::optional(arg.substr(at + 1))};
    };
    if (option == "--push") {
        step.kind = ScreenStep::Kind::Push;
        const auto [tag, value] = split('=');
        const std::optional<int> t = ReadTag(tag, &problem);
        if (!t) return problem;
        step.tag = *t;
        // The assignment inside the condition is meant: without "=" the value keeps its default,
        // and with it the word after "=" must read as an integer.
        if (value && !(step.value = ReadInt(*value, "V", &problem))) return problem;
    } else if (option == "--open") {
        step.kind = ScreenStep::Kind::Open;
        step.name = arg;
    } else if (option == "--tap" || option == "--swipe") {
        // Both forms begin with TAG:ID and differ in whether a second colon follows. "--swipe
        // 12:3:0,40" splits into tag "12" and rest "3:0,40", whose own colon parts the ID "3" from
        // the offset "0,40".
        const bool swipe = option == "--swipe";
        step.kind = swipe ? ScreenStep::Kind::Swipe : ScreenStep::Kind::Tap;
        const std::string form = swipe ? "TAG:ID:DX,DY" : "TAG:ID";
        const auto [tag, rest] = split(':');
        if (!rest) return option + " wants " + form + ", not '" + arg + "'";
        const size_t colon = rest->find(':');
        // Refuses a swipe without its offset as well as a tap with something after the ID.
        if (swipe != (colon != std::string::npos)) return option + " wants " + form + ", not '" + arg + "'";
        const std::optional<int> t = ReadTag(tag, &problem);
        // For a tap `colon` is npos, so substr takes the whole rest as the ID. The ID is not read
        // after a bad tag, which keeps the tag's problem as the one returned.
        const std::optional<int> i = t ? ReadInt(rest->substr(0, colon), "ID", &problem) : std::nullopt;
        if (!i) return problem;
        step.tag = *t;
        step.id = *i;
        // ReadPoint leaves `problem` empty when the comma is missing; the message then shows the
        // expected form instead of a bad number.
        if (swipe && !ReadPoint(rest->substr(colon + 1), "DX", "DY", step.to, &problem))
            return problem.empty() ? option + " wants " + form + ", not '" + arg + "'" : problem;
    } else if (option == "--drag") {
        step.kind = ScreenStep::Kind::Drag;
        const auto [from, to] = split(':');
        // A missing ":" stops before either point is read and leaves `problem` empty, which
        // selects the message about the form. The same goes for a missing comma in either point.
        if (!to || !ReadPoint(from, "X1", "Y1", step.point, &problem) ||
            !ReadPoint(*to, "X2", "Y2", step.to, &problem))
            return problem.empty() ? "--drag wants X1,Y1:X2,Y2, not '" + arg + "'" : problem;
    } else {
        // Takes whatever option is left as a touch, so the caller must pass step options alone,
        // and a new kind of step needs its own branch above.
        step.kind = ScreenStep::Kind::Touch;
        if (!ReadPoint(arg, "X", "Y", step.point, &problem))
            return problem.empty() ? "--touch wants X,Y, not '" + arg + "'" : problem;
    }
    return {};
}

// Runs one step; false (with a message) when it cannot be done as asked.
bool RunStep(UIHost& host, const ScreenStep& step, const char* command) {
    switch (step.kind) {
    case ScreenStep::Kind::Push:
        // Looked up when the step runs, not when it is parsed, because an earlier step may have
        // opened or closed the panel.
        if (!host.FindPanel(step.tag)) {
            std::fprintf(stderr, "reefui %s: %s: no panel is open under tag %d\n", command, step.word.c_str(),
                         step.tag);
            return false;
        }
        host.PushPanel(step.tag, true, step.value);
        break;
    case ScreenStep::Kind::Open: {
        // The tag is fresh from the host; finding a panel under it afterwards is how a successful
        // open is told from an unknown name.
        int tag = host.NextHostTag();
        host.OpenUIPanel(step.name, tag);
        if (!host.FindPanel(tag)) {
            const std::vector<std::string_view> names(host.Bound().begin(), host.Bound().end());
            std::fprintf(stderr, "reefui %s: %s: no definition of that name%s\n", command, step.word.c_str(),
                         cli::DidYouMean(step.name, names).c_str());
            return false;
        }
        host.PushPanel(tag, true);
        break;
    }
    case ScreenStep::Kind::Tap:
    case ScreenStep::Kind::Swipe: {
        // Worked out after the earlier steps have settled, so the press goes to where the element
        // lies now and not where it was before a panel moved.
        auto point = host.TapPoint(host.SearchUI(step.tag, step.id));
        if (!point) {
            std::fprintf(stderr, "reefui %s: %s: the element is not shown where it can be touched\n", command,
                         step.word.c_str());
            return false;
        }
        // A swipe's `to` is an offset from the tap point: from (10, 20) with 0,40 the drag ends at
        // (10, 60). For Kind::Drag below, `to` is itself the end point.
        if (step.kind == ScreenStep::Kind::Tap)
            PressAt(host, *point);
        else
            DragBetween(host, *point, {point->x + step.to.x, point->y + step.to.y}, kDragMs);
        break;
    }
    case ScreenStep::Kind::Touch: PressAt(host, step.point); break;
    case ScreenStep::Kind::Drag: DragBetween(host, step.point, step.to, kDragMs); break;
    }
    // The next step looks for its panel or element in the state this one leads to, so the clock
    // must catch up first. Failed steps return before this.
    Settle(host);
    return true;
}

} // namespace

// The least scale: below it the screen is a few pixels and its texts less than one, which the text layout
// complains of.
constexpr float kLeastScale = 0.05f;

// Two limits apply: the least scale, and an image size that the renderer accepts for the session's
// 960 x 640 points. A NaN fails the first comparison and is refused with the rest.
std::optional<float> ReadScale(const std::string& arg, std::string* problem) {
    const std::optional<float> scale = ReadNumber(arg, "S", problem);
    if (!scale) return std::nullopt;
    if (*scale >= kLeastScale && render::ImageSize(Session::kScreenWidth, Session::kScreenHeight, *scale))
        return scale;
    // The longer side, 960 points, reaches the renderer's limit first, so it sets the largest
    // scale. At the least scale of 0.05 the message names 48 x 32 pixels.
    const float most = float(render::kMaxImageSide) / std::max(Session::kScreenWidth, Session::kScreenHeight);
    *problem = "\"" + arg + "\": S must be at least " + FormatNumber(kLeastScale) + " and at most " +
               FormatNumber(most) + " (the screen at least " +
               std::to_string(int(Session::kScreenWidth * kLeastScale)) + " x " +
               std::to_string(int(Session::kScreenHeight * kLeastScale)) + " pixels, an image at most " +
               std::to_string(render::kMaxImageSide) + " pixels a side)";
    return std::nullopt;
}

// A const pointer at namespace scope would be private to this file; the extern declaration in
// screen_steps.h gives it external linkage, so that header must stay included. The 200 ms in the
// text repeats kDragMs and has to change with it.
const char* const kScreenStepsHelp =
    "the steps, in order, each followed by the clock running until nothing moves:\n"
    "  --push TAG[=V]  push that panel with init true (and the value V), as the game does\n"
    "  --open NAME     open that definition under a host tag and push it, as the host does its popups\n"
    "  --tap TAG:ID    press and release where that element visibly lies, as a person would\n"
    "  --touch X,Y     press and release at a point (points, origin at the centre, y up)\n"
    "  --swipe TAG:ID:DX,DY  a drag from where --tap would press, by DX, DY, over 200 ms\n"
    "  --drag X1,Y1:X2,Y2    a drag from one point to another over 200 ms\n";

// Must agree with the branches of ReadScreenSteps, which passes over options it does not know: an
// option listed here without a branch there would be accepted and do nothing.
std::vector<cli::Option> ScreenStepOptions() {
    return {
        {"--language", kLanguageValue,
         "the language the host answers and whose strings it loads (default en)"},
        {"--value", "V", "the value the view state is entered with (ENTITY_FOOD, VIEW_EXP, a number)"},
        {"--push", "TAG[=V]", "a step: push a panel (below)"},
        {"--open", "NAME", "a step: open a host popup and push it"},
        {"--tap", "TAG:ID", "a step: tap an element"},
        {"--touch", "X,Y", "a step: touch a point"},
        {"--swipe", "TAG:ID:DX,DY", "a step: swipe from an element"},
        {"--drag", "X1,Y1:X2,Y2", "a step: drag between two points"},
    };
}

// Goes through the options in the order given. Steps pile up in that order, while a repeated
// --language or --value replaces the earlier one. Options that belong to the command, such as
// --scale, are passed over. The first problem ends the reading, and `out` may then hold what came
// before it.
std::string ReadScreenSteps(const cli::Parsed& args, ScreenSteps& out) {
    for (const auto& [option, arg] : args.options) {
        if (option == "--language") {
            std::string problem;
            out.language = LanguageOption(arg, &problem);
            if (!out.language) return problem;
        } else if (option == "--value") {
            std::string problem;
            out.value = ReadInt(arg, "V", &problem);
            if (!out.value) return problem;
        } else if (option == "--push" || option == "--open" || option == "--tap" || option == "--touch" ||
                   option == "--swipe" || option == "--drag") {
            ScreenStep step;
            if (std::string problem = ReadStep(option, arg, step); !problem.empty()) return problem;
            out.steps.push_back(std::move(step));
        }
    }
    return {};
}

// `view` is written on success alone, so the caller's value survives a word that cannot be read.
std::string ReadView(const std::string& word, int& view) {
    std::string problem;
    const std::optional<int> state = ReadViewState(word, &problem);
    if (!state) return problem;
    view = *state;
    return {};
}

// The view settles before the first step, as each step does before the next. The first failing
// step ends the run, with the host left in the state reached so far.
bool RunScreenSteps(UIHost& host, int view, const ScreenSteps& steps, const char* command) {
    host.ChangeUIState(view, true, steps.value);
    Settle(host);
    for (const ScreenStep& step : steps.steps)
        if (!RunStep(host, step, command)) return false;
    return true;
}

namespace {

cli::Usage ShotUsage() {
    cli::Usage usage{
        "shot", "VIEW FILE.png [--value V] [STEP]... [--scale S] [--panels-only] [--labels] [--check]",
        "boot with the stand-in game, enter the view state VIEW (GS_VIEW_SHOP or its number) with\n"
        "init true, run the steps, and render the screen to FILE.png",
        ScreenStepOptions(), ""};
    usage.options.push_back(
        {"--scale", "S", "pixels per point (default 1: 960 x 640 points give 960 x 640 pixels)"});
    usage.options.push_back({"--panels-only", "", "the panels alone: no game fills them or draws the world"});
    usage.options.push_back({"--labels", "", "write each placeholder's sheet and frame in its corner"});
    usage.options.push_back(
        {"--check", "", "run the layout check on the screen: its findings on standard error, status 1"});
    // Static, so the text outlives this call whether Usage copies it or just refers to it.
    static const std::string more =
        std::string(kScreenStepsHelp) +
        "example: reefui shot GS_VIEW_BASE out/options.png --tap TAG_BASEMENU:2000 --tap TAG_BASEMENU:3004\n";
    usage.more = more;
    return usage;
}

} // namespace

// Checks the arguments and the target file before booting, so a typing mistake costs no data load.
// Below, the status is 2 when the file or the data cannot be used, 1 when a step fails or --check
// finds something, and 0 otherwise.
int ShotMain(int argc, char** argv) {
    EndOnStopSignals();
    const cli::Usage usage = ShotUsage();
    const cli::Parsed args = cli::Parse(usage, argc, argv);
    if (args.help) return cli::Help(usage);
    if (!args.error.empty()) return cli::UsageError(usage, args.error);
    ScreenSteps steps;
    if (std::string problem = ReadScreenSteps(args, steps); !problem.empty())
        return cli::UsageError(usage, problem);
    float scale = 1;
    if (args.Has("--scale")) {
        std::string problem;
        const std::optional<float> s = ReadScale(args.Get("--scale"), &problem);
        if (!s) return cli::UsageError(usage, problem);
        scale = *s;
    }
    const bool panels_only = args.Has("--panels-only");
    if (args.positional.size() != 2) return cli::UsageError(usage, "expected a view and a file");
    int view = 0;
    if (std::string problem = ReadView(args.positional[0], view); !problem.empty())
        return cli::UsageError(usage, problem);
    const std::string& file = args.positional[1];
    if (!file.ends_with(".png")) return cli::UsageError(usage, "\"" + file + "\": FILE.png must end in .png");
    // Asked before the work starts, so a target that cannot be written is reported at once and not
    // after the screen has been drawn.
    if (std::string problem = WriteTargetProblem(file); !problem.empty()) {
        std::fprintf(stderr, "reefui shot: %s: cannot be written (%s)\n", file.c_str(), problem.c_str());
        return 2;
    }

    Session session;
    // Must come before LoadData, which loads the table of the language set at that time; without
    // the option the session stays with English.
    if (steps.language) session.SetLanguage(*steps.language);
    std::string error;
    if (!session.LoadData(&error)) {
        std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
        return 2;
    }
    UIHost& host = session.host;
    // The stand-in game fills what the panels leave to it and draws the world and the user-render areas.
    game::StandInGame game(host);
    // Locals are destroyed in reverse order: this guard first, then `game`, then `session`. The
    // host's pointer is thus cleared while the game still exists, on the early returns below too.
    // Declaring the guard before `game` would undo that.
    struct Unset {
        UIHost& host;
        ~Unset() { host.SetGame(nullptr); } // the game goes before the host does
    } unset{host};
    // With --panels-only the host keeps the session's recording game. Setting the game before Boot
    // means the panels opened there already have it behind them.
    if (!panels_only) host.SetGame(&game);
    session.Boot();
    // A warning and no more: the screen is still rendered, and the exit status does not change.
    if (std::string lack = render::MissingStringsMessage(host); !lack.empty())
        std::fprintf(stderr, "reefui shot: %s\n", lack.c_str());
    // A screen that was not reached is not drawn, so no PNG is written in this case.
    if (!RunScreenSteps(host, view, steps, "shot")) return 1;

    render::Image image;
    render::RenderScreen(host, panels_only ? nullptr : &game, image, scale, args.Has("--labels"));
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // Given so that create_directories does not throw. The code is not looked at, since a folder
    // that could not be made shows up as WritePng failing, with a message. A bare file name has no
    // parent to create.
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!render::WritePng(image, file, &error)) {
        std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
        return 2;
    }
    std::printf("%s: %d x %d\n", file.c_str(), image.width, image.height);
    // Runs after the PNG is written, so the image is there to look at even when findings make the
    // status 1.
    if (args.Has("--check")) {
        LayoutData data;
        if (!LoadLayoutData(DataDir(), data, &error)) {
            std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
            return 2;
        }
        // The same choice as for RenderScreen above, so the check sees the screen with the world
        // drawn exactly when the image has it.
        const WorldPainter* painter = panels_only ? nullptr : &game;
        const auto found = FindLayout(host, painter, data, !panels_only);
        for (const render::LayoutFinding& f : found)
            std::fprintf(stderr, "%s\n", DescribeFinding(host, f).c_str());
        if (!found.empty()) {
            std::fprintf(stderr, "reefui shot: --check: %zu layout finding%s\n", found.size(),
                         found.size() > 1 ? "s" : "");
            return 1;
        }
    }
    return 0;
}

} // namespace reef::app
