// reefui play: the game in a window. The mouse is the touch; the host's clock advances one display frame
// per frame drawn.
#include "app/play.h"

#include "app/commands.h"
#include "app/read_word.h"
#include "render/render.h"
#include "render/string_check.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef REEFUI_SANITIZED
// The leak check runs as the process ends. A library closed before then (SDL closes the GL driver it
// opened when it quits, and the driver what it opened) leaves whatever it kept for the process in a module
// that is gone, which the check reports as a leak of an unknown module and no suppression can name. In the
// sanitizer build no library is closed: each stays loaded, and named, until the process ends.
extern "C" int dlclose(void*) {
    return 0;
}
#endif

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
                    panel && panel->covers ? " covers" : "");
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

// The panels ask for their strings as they are built, and the window may start at the logo, before any
// other panel is: the table is checked against a boot of its own. That boot registers its host with the
// registry, so it runs and ends before the window's host registers.
std::string MissingStringsOfTheBoot() {
    Session probe;
    std::string error;
    if (!probe.LoadData(&error)) return {};
    probe.Boot();
    return render::MissingStringsMessage(probe.host);
}

// The open window: it hands SDL's input to the host as touches, advances the clock one display frame per
// frame, draws the host's screen scaled to fit and presents it.
class Window {
  public:
    Window(WindowSession& session, bool labels)
        : host_(session.host()), game_(session.game), labels_(labels) {
        renderer_.SetLabels(labels_);
        renderer_.on_warning = [](const std::string& m) {
            std::fprintf(stderr, "reefui play: %s\n", m.c_str());
        };
    }
    ~Window() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False, with the reason printed, when no window can be shown.
    bool Open();
    /// Frames until the user quits, or until `frames` have been drawn (-1: no bound).
    void Run(long frames);

  private:
    void Layout();
    void OnEvent(const SDL_Event& event);
    void OnKey(SDL_Keycode key);
    void OnPointer(const SDL_Event& event);
    void SaveScreenshot();
    void Draw();
    void Pace();

    UIHost& host_;
    game::StandInGame& game_;
    const float screen_w_ = host_.GetScreenWidth(), screen_h_ = host_.GetScreenHeight();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    int rate_ = 60; // display frames per second
    bool vsync_ = false;
    Uint64 next_frame_ = 0;

    render::Renderer renderer_;
    render::Image image_;
    Fit fit_;
    float density_ = 1; // output pixels per window unit (high-density displays have more than 1)
    Vec2 pointer_{};
    bool pressed_ = false, inspector_ = false, running_ = true;
    bool labels_; // each placeholder's sheet and frame written in its corner
    int shots_ = 0;
};

bool Window::Open() {
    window_ = SDL_CreateWindow("reefui", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW, kWindowH,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    sdl_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window_ && !sdl_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdl_) {
        std::fprintf(stderr, "reefui play: no display to open a window on (%s)\n", SDL_GetError());
        return false;
    }
    // The clock moves by one display frame per frame drawn.
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        rate_ = mode.refresh_rate;
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    next_frame_ = SDL_GetTicks64();
    return true;
}

void Window::Run(long frames) {
    while (running_) {
        Layout();
        SDL_Event event;
        while (SDL_PollEvent(&event)) OnEvent(event);
        if (!running_) break;
        host_.Tick(1.0f / float(rate_));
        Draw();
        if (frames > 0 && --frames == 0) running_ = false;
        Pace();
    }
}

// Where the screen lies in the window as it is now.
void Window::Layout() {
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    fit_ = Fit::For(out_w, out_h, screen_w_, screen_h_);
    density_ = win_w > 0 ? float(out_w) / float(win_w) : 1;
}

void Window::OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_KEYDOWN:
        if (!event.key.repeat) OnKey(event.key.keysym.sym);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: OnPointer(event); break;
    case SDL_WINDOWEVENT:
        // A press that leaves the window ends where it left.
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && pressed_) {
            pressed_ = false;
            host_.Touch(TouchPhase::Up, pointer_);
        }
        break;
    default: break;
    }
}

void Window::OnKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE: running_ = false; break;
    case SDLK_F1: PrintStack(host_); break;
    case SDLK_F2: SaveScreenshot(); break;
    case SDLK_F3: inspector_ = !inspector_; break;
    case SDLK_F4:
        labels_ = !labels_;
        renderer_.SetLabels(labels_);
        break;
    default: break;
    }
}

// The left button is the finger.
void Window::OnPointer(const SDL_Event& event) {
    const bool motion = event.type == SDL_MOUSEMOTION;
    const float mx = motion ? float(event.motion.x) : float(event.button.x);
    const float my = motion ? float(event.motion.y) : float(event.button.y);
    pointer_ = fit_.ToPoints(mx * density_, my * density_, screen_w_, screen_h_);
    const bool left = !motion && event.button.button == SDL_BUTTON_LEFT;
    if (event.type == SDL_MOUSEBUTTONDOWN && left && !pressed_) {
        pressed_ = true;
        host_.Touch(TouchPhase::Down, pointer_);
    } else if (event.type == SDL_MOUSEBUTTONUP && left && pressed_) {
        pressed_ = false;
        host_.Touch(TouchPhase::Up, pointer_);
    } else if (motion && pressed_) {
        host_.Touch(TouchPhase::Move, pointer_);
    }
}

void Window::SaveScreenshot() {
    char name[64];
    std::snprintf(name, sizeof name, "reefui-%03d.png", ++shots_);
    render::Image shot;
    renderer_.Render(host_, &game_, shot, 1);
    std::string error;
    if (render::WritePng(shot, name, &error))
        std::printf("saved %s\n", name);
    else
        std::fprintf(stderr, "reefui play: %s\n", error.c_str());
    std::fflush(stdout);
}

void Window::Draw() {
    renderer_.Render(host_, &game_, image_, fit_.ppp);
    if (inspector_) render::DrawInspector(host_, pointer_, image_, fit_.ppp);
    if (!texture_ || texture_w_ != image_.width || texture_h_ != image_.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     image_.width, image_.height);
        texture_w_ = image_.width;
        texture_h_ = image_.height;
    }
    if (texture_) SDL_UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 4);
    SDL_SetRenderDrawColor(sdl_, 4, 6, 10, 255);
    SDL_RenderClear(sdl_);
    SDL_Rect dest{fit_.x, fit_.y, image_.width, image_.height};
    if (texture_) SDL_RenderCopy(sdl_, texture_, nullptr, &dest);
    SDL_RenderPresent(sdl_);
}

// Without vsync, the frames are paced at the display rate here.
void Window::Pace() {
    if (vsync_) return;
    next_frame_ += Uint64(1000 / rate_);
    Uint64 now = SDL_GetTicks64();
    if (next_frame_ > now)
        SDL_Delay(Uint32(next_frame_ - now));
    else
        next_frame_ = now;
}

} // namespace

std::optional<int> ReadPlayArguments(int argc, char** argv, PlayOptions& options) {
    std::string view_name;
    for (int i = 1; i < argc; ++i) {
        std::string w = argv[i];
        if (w == "play") continue;
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (w == "--labels") {
            options.labels = true;
            continue;
        }
        if ((w == "--frames" || w == "--view") && i + 1 < argc) {
            std::string arg = argv[++i];
            if (w == "--view") {
                view_name = arg;
                continue;
            }
            std::string problem;
            const std::optional<int> frames = ReadInt(arg, "N", &problem);
            if (frames && *frames < 1) problem = "\"" + arg + "\": N must be at least 1";
            if (!frames || *frames < 1) {
                std::fprintf(stderr, "reefui play: %s\n%s", problem.c_str(), kUsage);
                return 2;
            }
            options.frames = *frames;
            continue;
        }
        std::fprintf(stderr, "reefui play: unknown argument '%s'\n%s", w.c_str(), kUsage);
        return 2;
    }
    if (view_name.empty()) return std::nullopt;
    std::string problem;
    options.view = ReadViewState(view_name, &problem);
    if (!options.view) {
        std::fprintf(stderr, "reefui play: %s\n", problem.c_str());
        return 2;
    }
    return std::nullopt;
}

WindowSession::WindowSession() {
    host().SetGame(&game);
}

WindowSession::~WindowSession() {
    host().SetGame(nullptr);
}

bool SetUpWindow(WindowSession& window, std::optional<int> view, std::string* error, std::string* warning) {
    *warning = MissingStringsOfTheBoot();
    if (!window.session.LoadData(error)) return false;
    if (view) {
        window.session.Boot();
        window.host().ChangeUIState(*view, true);
    } else {
        // As the game starts: the logo, then the title and the login, then the aquarium.
        window.session.Regist();
        window.game.StartLogo();
    }
    return true;
}

int PlayMain(int argc, char** argv) {
    PlayOptions options;
    if (std::optional<int> status = ReadPlayArguments(argc, argv, options)) return *status;

    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !HasDisplay()) {
        std::fprintf(stderr, "reefui play: no display to open a window on (%s)\n",
                     SDL_GetError()[0] ? SDL_GetError() : "no video driver");
        SDL_Quit();
        return 2;
    }
    int status = 2;
    {
        WindowSession session;
        std::string error, warning;
        if (!SetUpWindow(session, options.view, &error, &warning)) {
            std::fprintf(stderr, "reefui play: %s\n", error.c_str());
        } else {
            if (!warning.empty()) std::fprintf(stderr, "reefui play: %s\n", warning.c_str());
            Window window(session, options.labels);
            if (window.Open()) {
                window.Run(options.frames);
                status = 0;
            }
        }
    }
    SDL_Quit();
    return status;
}

} // namespace reef::app
