// reefui play: the game in a window. The mouse is the touch; the host's clock advances one display frame
// per frame drawn.
#include "app/commands.h"
#include "app/session.h"
#include "game/stand_in_game.h"
#include "render/render.h"
#include "render/string_check.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace reef::app {

namespace {

constexpr int kWindowW = 960, kWindowH = 640;

constexpr const char* kUsage =
    "usage: reefui play [--view VIEW] [--frames N] [--labels]\n"
    "  --view VIEW  skip the logo and the login: boot straight into that view state\n"
    "  --frames N   quit after N frames\n"
    "  --labels     write each placeholder's sheet and frame in its corner\n"
    "keys: F1 prints the stack, F2 saves a screenshot, F3 toggles the inspector,"
    " F4 toggles the labels, Escape quits\n";

// Where the screen lies in the window: scaled to fit, centred, the rest left dark.
struct Fit {
    float ppp = 1;
    int x = 0, y = 0, w = kWindowW, h = kWindowH;

    static Fit For(int window_w, int window_h, float screen_w, float screen_h) {
        Fit f;
        f.ppp = std::max(0.05f, std::min(window_w / screen_w, window_h / screen_h));
        f.w = std::max(1, int(screen_w * f.ppp + 0.5f));
        f.h = std::max(1, int(screen_h * f.ppp + 0.5f));
        f.x = (window_w - f.w) / 2;
        f.y = (window_h - f.h) / 2;
        return f;
    }
    // A window pixel to screen points (origin at the centre, y up).
    Vec2 ToPoints(float px, float py, float screen_w, float screen_h) const {
        return {(px - x) / ppp - screen_w / 2, screen_h / 2 - (py - y) / ppp};
    }
};

void PrintStack(const UIHost& host) {
    std::printf("stack, bottom to top (view state %d):\n", host.CurrentState());
    for (int tag : host.Stack()) {
        const Panel* panel = host.FindPanel(tag);
        const char* name = panel ? host.DefinitionName(*panel) : "?";
        std::printf("  %3d %s%s%s\n", tag, name ? name : "?", panel && panel->modal ? " modal" : "",
                    panel && panel->end_render == 1 ? " end-render" : "");
    }
    std::fflush(stdout);
}

bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string name = driver;
    // The dummy and offscreen drivers are only in use when asked for by SDL_VIDEODRIVER; they show nothing.
    return name != "dummy" && name != "offscreen";
}

} // namespace

int PlayMain(int argc, char** argv) {
    long frames_left = -1;
    std::string view_name;
    bool labels = false;
    for (int i = 1; i < argc; ++i) {
        std::string w = argv[i];
        if (w == "play") continue;
        if (w == "--labels") {
            labels = true;
            continue;
        }
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((w == "--frames" || w == "--view") && i + 1 < argc) {
            std::string arg = argv[++i];
            if (w == "--view") {
                view_name = arg;
                continue;
            }
            char* end = nullptr;
            frames_left = std::strtol(arg.c_str(), &end, 10);
            if (*end != '\0' || frames_left < 1) {
                std::fprintf(stderr, "reefui play: bad frame count '%s'\n%s", arg.c_str(), kUsage);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "reefui play: unknown argument '%s'\n%s", w.c_str(), kUsage);
        return 2;
    }
    std::optional<int> view;
    if (!view_name.empty()) view = LookupConstant(view_name);
    if (!view_name.empty() && !view) {
        char* end = nullptr;
        long v = std::strtol(view_name.c_str(), &end, 10);
        if (view_name.empty() || *end != '\0') {
            std::fprintf(stderr, "reefui play: unknown view state '%s'\n", view_name.c_str());
            return 2;
        }
        view = int(v);
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !HasDisplay()) {
        std::fprintf(stderr, "reefui play: no display to open a window on (%s)\n",
                     SDL_GetError()[0] ? SDL_GetError() : "no video driver");
        SDL_Quit();
        return 2;
    }

    Session session;
    std::string error;
    if (!session.LoadData(&error)) {
        std::fprintf(stderr, "reefui play: %s\n", error.c_str());
        SDL_Quit();
        return 2;
    }
    UIHost& host = session.host;
    game::StandInGame game(host);
    struct Unset {
        UIHost& host;
        ~Unset() { host.SetGame(nullptr); } // the game goes before the host does
    } unset{host};
    host.SetGame(&game);
    if (view) {
        session.Boot();
        host.ChangeUIState(*view, true);
    } else {
        // As the game starts: the logo, then the title and the login, then the aquarium.
        session.Regist();
        game.StartLogo();
    }
    {
        // The panels ask for their strings as they are built, and the logo comes first: check them against
        // the table on a booted session of their own.
        Session probe;
        if (probe.LoadData(&error)) {
            probe.Boot();
            if (std::string lack = render::MissingStringsMessage(probe.host); !lack.empty())
                std::fprintf(stderr, "reefui play: %s\n", lack.c_str());
        }
    }
    const float screen_w = host.GetScreenWidth(), screen_h = host.GetScreenHeight();

    SDL_Window* window = SDL_CreateWindow("reefui", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW,
                                          kWindowH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !sdl) sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) {
        std::fprintf(stderr, "reefui play: no display to open a window on (%s)\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }

    // The clock moves by one display frame per frame drawn.
    SDL_DisplayMode mode;
    int rate = 60;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0)
        rate = mode.refresh_rate;
    const float frame_seconds = 1.0f / float(rate);
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);

    render::Renderer renderer;
    renderer.on_warning = [](const std::string& m) { std::fprintf(stderr, "reefui play: %s\n", m.c_str()); };
    renderer.SetLabels(labels);
    render::Image image;
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    bool inspector = false, pressed = false, running = true;
    Vec2 pointer{};
    int shots = 0;
    Fit fit;
    Uint64 next_frame = SDL_GetTicks64();

    while (running) {
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(sdl, &out_w, &out_h);
        int win_w = 0, win_h = 0;
        SDL_GetWindowSize(window, &win_w, &win_h);
        fit = Fit::For(out_w, out_h, screen_w, screen_h);
        // Mouse coordinates come in window units; the output may have more pixels (high-density displays).
        float density = win_w > 0 ? float(out_w) / float(win_w) : 1;

        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                switch (event.key.keysym.sym) {
                case SDLK_ESCAPE: running = false; break;
                case SDLK_F1: PrintStack(host); break;
                case SDLK_F2: {
                    char name[64];
                    std::snprintf(name, sizeof name, "reefui-%03d.png", ++shots);
                    render::Image shot;
                    renderer.Render(host, &game, shot, 1);
                    if (render::WritePng(shot, name, &error))
                        std::printf("saved %s\n", name);
                    else
                        std::fprintf(stderr, "reefui play: %s\n", error.c_str());
                    std::fflush(stdout);
                    break;
                }
                case SDLK_F3: inspector = !inspector; break;
                case SDLK_F4:
                    labels = !labels;
                    renderer.SetLabels(labels);
                    break;
                default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                float mx = event.type == SDL_MOUSEMOTION ? float(event.motion.x) : float(event.button.x);
                float my = event.type == SDL_MOUSEMOTION ? float(event.motion.y) : float(event.button.y);
                pointer = fit.ToPoints(mx * density, my * density, screen_w, screen_h);
                if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT && !pressed) {
                    pressed = true;
                    host.Touch(TouchPhase::Down, pointer);
                } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
                           pressed) {
                    pressed = false;
                    host.Touch(TouchPhase::Up, pointer);
                } else if (event.type == SDL_MOUSEMOTION && pressed) {
                    host.Touch(TouchPhase::Move, pointer);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                // A press that leaves the window ends where it left.
                if (event.window.event == SDL_WINDOWEVENT_LEAVE && pressed) {
                    pressed = false;
                    host.Touch(TouchPhase::Up, pointer);
                }
                break;
            default: break;
            }
        }
        if (!running) break;

        host.Tick(frame_seconds);
        renderer.Render(host, &game, image, fit.ppp);
        if (inspector) render::DrawInspector(host, pointer, image, fit.ppp);

        if (!texture || texture_w != image.width || texture_h != image.height) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        image.width, image.height);
            texture_w = image.width;
            texture_h = image.height;
        }
        if (texture) SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetRenderDrawColor(sdl, 4, 6, 10, 255);
        SDL_RenderClear(sdl);
        SDL_Rect dest{fit.x, fit.y, image.width, image.height};
        if (texture) SDL_RenderCopy(sdl, texture, nullptr, &dest);
        SDL_RenderPresent(sdl);

        if (frames_left > 0 && --frames_left == 0) running = false;
        // Without vsync, pace the frames at the display rate ourselves.
        if (!vsync) {
            next_frame += Uint64(1000 / rate);
            Uint64 now = SDL_GetTicks64();
            if (next_frame > now)
                SDL_Delay(Uint32(next_frame - now));
            else
                next_frame = now;
        }
    }

    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace reef::app
