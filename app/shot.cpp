// reefui shot VIEW FILE.png: one screen of the booted game, to a PNG.
#include "app/commands.h"
#include "app/listing.h"
#include "app/read_word.h"
#include "app/session.h"
#include "game/stand_in_game.h"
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

constexpr const char* kUsage =
    "usage: reefui shot VIEW FILE.png [--value V] [STEP]... [--scale S] [--panels-only]\n"
    "  VIEW            a view state (GS_VIEW_SHOP) or its number, entered with init true after boot\n"
    "  --value V       the value the view state is entered with (ENTITY_FOOD, VIEW_EXP, a number)\n"
    "  --scale S       pixels per point (default 1: 960 x 640 points give 960 x 640 pixels)\n"
    "  --panels-only   the panels alone: no game fills them or draws the world beneath them\n"
    "then, in order, each followed by the clock running until nothing moves:\n"
    "  --push TAG[=V]  push that panel with init true (and the value V), as the game does\n"
    "  --open NAME     open that definition under a host tag and push it, as the host does its popups\n"
    "  --tap TAG:ID    press and release where that element visibly lies, as a person would\n"
    "  --touch X,Y     press and release at a point (points, origin at the centre, y up)\n"
    "example: reefui shot GS_VIEW_BASE out/options.png --tap TAG_BASEMENU:2000 --tap TAG_BASEMENU:3004\n";

// The scale of `--scale S`, or nothing with `problem` set: the screen's image at that scale must fit in a
// renderer.
std::optional<float> ReadScale(const std::string& arg, std::string* problem) {
    const std::optional<float> scale = ReadNumber(arg, "S", problem);
    if (!scale) return std::nullopt;
    if (*scale > 0 && render::ImageSize(Session::kScreenWidth, Session::kScreenHeight, *scale)) return scale;
    const float most = float(render::kMaxImageSide) / std::max(Session::kScreenWidth, Session::kScreenHeight);
    *problem = "\"" + arg + "\": S must be above 0 and at most " + FormatNumber(most) +
               " (an image is at most " + std::to_string(render::kMaxImageSide) + " pixels a side)";
    return std::nullopt;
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
    std::string problem;
    // The two words of TAG:ID, TAG=V or X,Y; the second is absent without the separator.
    auto split = [&arg](char separator) {
        const size_t at = arg.find(separator);
        return std::pair{arg.substr(0, at), at == std::string::npos ? std::optional<std::string>()
                                                                    : std::optional(arg.substr(at + 1))};
    };
    if (option == "--push") {
        step.kind = Step::Kind::Push;
        const auto [tag, value] = split('=');
        const std::optional<int> t = ReadInt(tag, "TAG", &problem);
        if (!t) return problem;
        step.tag = *t;
        if (value && !(step.value = ReadInt(*value, "V", &problem))) return problem;
    } else if (option == "--open") {
        step.kind = Step::Kind::Open;
        step.name = arg;
    } else if (option == "--tap") {
        step.kind = Step::Kind::Tap;
        const auto [tag, id] = split(':');
        if (!id) return "--tap wants TAG:ID, not '" + arg + "'";
        const std::optional<int> t = ReadInt(tag, "TAG", &problem);
        const std::optional<int> i = t ? ReadInt(*id, "ID", &problem) : std::nullopt;
        if (!i) return problem;
        step.tag = *t;
        step.id = *i;
    } else {
        step.kind = Step::Kind::Touch;
        const auto [x_word, y_word] = split(',');
        if (!y_word) return "--touch wants X,Y, not '" + arg + "'";
        const std::optional<float> x = ReadNumber(x_word, "X", &problem);
        const std::optional<float> y = x ? ReadNumber(*y_word, "Y", &problem) : std::nullopt;
        if (!y) return problem;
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
    bool panels_only = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (w == "--panels-only") {
            panels_only = true;
            continue;
        }
        bool takes_value = w == "--value" || w == "--scale" || w == "--push" || w == "--open" ||
                           w == "--tap" || w == "--touch";
        if (takes_value) {
            if (i + 1 >= words.size()) return Usage(w + " needs a value");
            const std::string& arg = words[++i];
            std::string problem;
            if (w == "--value") {
                view_value = ReadInt(arg, "V", &problem);
                if (!view_value) return Usage(problem);
            } else if (w == "--scale") {
                const std::optional<float> s = ReadScale(arg, &problem);
                if (!s) return Usage(problem);
                scale = *s;
            } else {
                Step step;
                if (problem = ReadStep(w, arg, step); !problem.empty()) return Usage(problem);
                steps.push_back(std::move(step));
            }
            continue;
        }
        if (!w.empty() && w[0] == '-') return Usage("unknown option '" + w + "'");
        positional.push_back(w);
    }
    if (positional.size() != 2) return Usage("expected a view and a file");
    std::string problem;
    const std::optional<int> view = ReadViewState(positional[0], &problem);
    if (!view) return Usage(problem);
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
    return 0;
}

} // namespace reef::app
