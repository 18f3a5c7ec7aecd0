// reefui shot VIEW FILE.png: one screen of the booted game, to a PNG.
#include "app/commands.h"
#include "app/session.h"
#include "render/render.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace reef::app {

namespace {

constexpr const char* kUsage =
    "usage: reefui shot VIEW FILE.png [--value V] [--push TAG[=VALUE]]... [--open NAME]... [--scale S]\n"
    "  VIEW          a view state (GS_VIEW_SHOP) or its number, entered with init true after boot\n"
    "  --value V     the value the view state is entered with (ENTITY_FOOD, VIEW_EXP, a number)\n"
    "  --push TAG    then push that panel with init true (and VALUE), as the game does\n"
    "  --open NAME   then open that definition under a host tag and push it, as the host does its popups\n"
    "  --scale S     pixels per point (default 1: 960 x 640 points give 960 x 640 pixels)\n";

std::optional<int> Number(std::string_view word) {
    if (auto c = LookupConstant(word)) return c;
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    std::string text(word);
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(v);
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "reefui shot: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Ticks until nothing runs any more, at most ten seconds of the host's clock.
void Settle(UIHost& host) {
    for (int i = 0; i < 600 && host.Busy(); ++i) host.Tick(1.0f / 60);
}

} // namespace

int ShotMain(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (!words.empty() && words[0] == "shot") words.erase(words.begin());
    std::vector<std::string> positional;
    Value view_value;
    std::vector<std::pair<int, Value>> pushes;
    std::vector<std::string> opens;
    float scale = 1;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool has_next = i + 1 < words.size();
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (w == "--value" || w == "--push" || w == "--open" || w == "--scale") {
            if (!has_next) return Usage(w + " needs a value");
            std::string arg = words[++i];
            if (w == "--value") {
                view_value = Number(arg);
                if (!view_value) return Usage("unknown value '" + arg + "'");
            } else if (w == "--push") {
                size_t eq = arg.find('=');
                auto tag = Number(arg.substr(0, eq));
                if (!tag) return Usage("unknown panel tag '" + arg.substr(0, eq) + "'");
                Value value;
                if (eq != std::string::npos) {
                    value = Number(arg.substr(eq + 1));
                    if (!value) return Usage("unknown value '" + arg.substr(eq + 1) + "'");
                }
                pushes.emplace_back(*tag, value);
            } else if (w == "--open") {
                opens.push_back(arg);
            } else {
                char* end = nullptr;
                scale = std::strtof(arg.c_str(), &end);
                if (*end != '\0' || !(scale > 0 && scale <= 8))
                    return Usage("bad scale '" + arg + "' (0 to 8)");
            }
        } else if (!w.empty() && w[0] == '-') {
            return Usage("unknown option '" + w + "'");
        } else {
            positional.push_back(w);
        }
    }
    if (positional.size() != 2) return Usage("expected a view and a file");
    auto view = Number(positional[0]);
    if (!view) return Usage("unknown view state '" + positional[0] + "'");
    const std::string& file = positional[1];

    Session session;
    std::string error;
    if (!session.LoadData(&error)) {
        std::fprintf(stderr, "reefui shot: %s\n", error.c_str());
        return 1;
    }
    session.Boot();
    UIHost& host = session.host;
    host.ChangeUIState(*view, true, view_value);
    Settle(host);
    for (auto& [tag, value] : pushes) {
        if (!host.FindPanel(tag)) std::fprintf(stderr, "reefui shot: no panel is open under tag %d\n", tag);
        host.PushPanel(tag, true, value);
        Settle(host);
    }
    for (const std::string& name : opens) {
        int tag = host.NextHostTag();
        host.OpenUIPanel(name, tag);
        if (!host.FindPanel(tag)) {
            std::fprintf(stderr, "reefui shot: no definition named '%s'\n", name.c_str());
            return 2;
        }
        host.PushPanel(tag, true);
        Settle(host);
    }

    render::Image image;
    render::RenderScreen(host, nullptr, image, scale);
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
