// reefui shot VIEW FILE.png: one screen of the booted game, to a PNG.
#include "app/commands.h"
#include "app/layout.h"
#include "app/session.h"
#include "game/stand_in_game.h"
#include "render/render.h"
#include "render/string_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace reef::app {

namespace {

constexpr const char* kUsage =
    "usage: reefui shot VIEW FILE.png [--value V] [STEP]... [--scale S] [--panels-only]\n"
    "  VIEW            a view state (GS_VIEW_SHOP) or its number, entered with init true after boot\n"
    "  --value V       the value the view state is entered with (ENTITY_FOOD, VIEW_EXP, a number)\n"
    "  --scale S       pixels per point (default 1: 960 x 640 points give 960 x 640 pixels)\n"
    "  --panels-only   the panels alone: no game fills them or draws the world beneath them\n"
    "  --check         run the layout check on the screen: its findings on standard error, status 1\n"
    "then, in order, each followed by the clock running until nothing moves:\n"
    "  --push TAG[=V]  push that panel with init true (and the value V), as the game does\n"
    "  --open NAME     open that definition under a host tag and push it, as the host does its popups\n"
    "  --tap TAG:ID    press and release where that element visibly lies, as a person would\n"
    "  --touch X,Y     press and release at a point (points, origin at the centre, y up)\n"
    "example: reefui shot GS_VIEW_BASE out/options.png --tap TAG_BASEMENU:2000 --tap TAG_BASEMENU:3004\n";

std::optional<int> Number(std::string_view word) {
    if (auto c = LookupConstant(word)) return c;
    if (word.empty()) return std::nullopt;
    std::string text(word);
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> Coordinate(std::string_view word) {
    if (word.empty()) return std::nullopt;
    std::string text(word);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !(v > -1e5f && v < 1e5f)) return std::nullopt;
    return v;
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "reefui shot: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Ticks until nothing runs any more, at most ten seconds of the host's clock.
void Settle(UIHost& host) {
    for (int i = 0; i < 600 && host.Busy(); ++i) host.Tick(1.0f / 60);
}

void PressAt(UIHost& host, Vec2 p) {
    host.Touch(TouchPhase::Down, p);
    host.Tick(0.05f);
    host.Touch(TouchPhase::Up, p);
}

struct Step {
    enum class Kind { Push, Open, Tap, Touch } kind;
    int tag = 0, id = 0;
    Value value;
    std::string name; // the definition to open
    Vec2 point;
    std::string word; // as given, for messages
};

// Reads one step's argument; an empty string on success, else what is wrong.
std::string ReadStep(const std::string& option, const std::string& arg, Step& step) {
    step.word = option + " " + arg;
    if (option == "--push") {
        step.kind = Step::Kind::Push;
        size_t eq = arg.find('=');
        auto tag = Number(std::string_view(arg).substr(0, eq));
        if (!tag) return "unknown panel tag '" + arg.substr(0, eq) + "'";
        step.tag = *tag;
        if (eq != std::string::npos) {
            step.value = Number(std::string_view(arg).substr(eq + 1));
            if (!step.value) return "unknown value '" + arg.substr(eq + 1) + "'";
        }
    } else if (option == "--open") {
        step.kind = Step::Kind::Open;
        step.name = arg;
    } else if (option == "--tap") {
        step.kind = Step::Kind::Tap;
        size_t colon = arg.find(':');
        if (colon == std::string::npos) return "--tap wants TAG:ID, not '" + arg + "'";
        auto tag = Number(std::string_view(arg).substr(0, colon));
        auto id = Number(std::string_view(arg).substr(colon + 1));
        if (!tag) return "unknown panel tag '" + arg.substr(0, colon) + "'";
        if (!id) return "bad element id '" + arg.substr(colon + 1) + "'";
        step.tag = *tag;
        step.id = *id;
    } else {
        step.kind = Step::Kind::Touch;
        size_t comma = arg.find(',');
        auto x = Coordinate(std::string_view(arg).substr(0, comma));
        auto y =
            comma == std::string::npos ? std::nullopt : Coordinate(std::string_view(arg).substr(comma + 1));
        if (!x || !y) return "--touch wants X,Y, not '" + arg + "'";
        step.point = {*x, *y};
    }
    return {};
}

// Runs one step; false (with a message) when it cannot be done as asked.
bool RunStep(UIHost& host, const Step& step) {
    switch (step.kind) {
    case Step::Kind::Push:
        if (!host.FindPanel(step.tag)) {
            std::fprintf(stderr, "reefui shot: %s: no panel is open under tag %d\n", step.word.c_str(),
                         step.tag);
            return false;
        }
        host.PushPanel(step.tag, true, step.value);
        break;
    case Step::Kind::Open: {
        int tag = host.NextHostTag();
        host.OpenUIPanel(step.name, tag);
        if (!host.FindPanel(tag)) {
            std::fprintf(stderr, "reefui shot: %s: no definition of that name\n", step.word.c_str());
            return false;
        }
        host.PushPanel(tag, true);
        break;
    }
    case Step::Kind::Tap: {
        auto point = host.TapPoint(host.SearchUI(step.tag, step.id));
        if (!point) {
            std::fprintf(stderr, "reefui shot: %s: the element is not shown where it can be touched\n",
                         step.word.c_str());
            return false;
        }
        PressAt(host, *point);
        break;
    }
    case Step::Kind::Touch: PressAt(host, step.point); break;
    }
    Settle(host);
    return true;
}

} // namespace

int ShotMain(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::vector<std::string> positional;
    std::vector<Step> steps;
    Value view_value;
    float scale = 1;
    bool panels_only = false, check = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (w == "--panels-only" || w == "--check") {
            (w == "--check" ? check : panels_only) = true;
            continue;
        }
        bool takes_value = w == "--value" || w == "--scale" || w == "--push" || w == "--open" ||
                           w == "--tap" || w == "--touch";
        if (takes_value) {
            if (i + 1 >= words.size()) return Usage(w + " needs a value");
            const std::string& arg = words[++i];
            if (w == "--value") {
                view_value = Number(arg);
                if (!view_value) return Usage("unknown value '" + arg + "'");
            } else if (w == "--scale") {
                char* end = nullptr;
                scale = std::strtof(arg.c_str(), &end);
                if (*end != '\0' || !(scale > 0 && scale <= 8))
                    return Usage("bad scale '" + arg + "' (0 to 8)");
            } else {
                Step step;
                if (std::string problem = ReadStep(w, arg, step); !problem.empty()) return Usage(problem);
                steps.push_back(std::move(step));
            }
            continue;
        }
        if (!w.empty() && w[0] == '-') return Usage("unknown option '" + w + "'");
        positional.push_back(w);
    }
    if (positional.size() != 2) return Usage("expected a view and a file");
    auto view = Number(positional[0]);
    if (!view) return Usage("unknown view state '" + positional[0] + "'");
    const std::string& file = positional[1];

    Session session;
    std::string error;
    if (!session.LoadData(&error)) {
        std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
        return 2;
    }
    UIHost& host = session.host;
    // The stand-in game fills what the panels leave to it and draws the world and the user-render areas.
    game::StandInGame game(host);
    struct Unset {
        UIHost& host;
        ~Unset() { host.SetGame(nullptr); } // the game goes before the host does
    } unset{host};
    if (!panels_only) host.SetGame(&game);
    session.Boot();
    if (std::string lack = render::MissingStringsMessage(host); !lack.empty())
        std::fprintf(stderr, "reefui shot: %s\n", lack.c_str());
    host.ChangeUIState(*view, true, view_value);
    Settle(host);
    for (const Step& step : steps)
        if (!RunStep(host, step)) return 1;

    render::Image image;
    render::RenderScreen(host, panels_only ? nullptr : &game, image, scale);
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!render::WritePng(image, file, &error)) {
        std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", file.c_str(), image.width, image.height);
    if (check) {
        LayoutData data;
        if (!LoadLayoutData(DataDir(), data, &error)) {
            std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
            return 2;
        }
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
