// reefui play: the game in a window. The mouse is the touch; the host's clock advances one display frame
// per frame drawn, or 16 ms a frame while recording, so that the recording's ticks replay exactly.
#include "app/play.h"

#include "app/cli.h"
#include "app/commands.h"
#include "app/listing.h"
#include "app/read_word.h"
#include "app/screen_steps.h"
#include "app/signals.h"
#include "app/tap_line.h"
#include "host/file_write.h"
#include "render/string_check.h"
#include "ui/bind_ui_files.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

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

namespace fs = std::filesystem;

namespace {

constexpr int kWindowW = 960, kWindowH = 640;
constexpr int kRecordedFrameMs = 16; // a whole step of `tick`, so that the replay's clock is the window's
constexpr long kDataCheckFrames = 30;

constexpr const char* kKeys =
    "F1 prints the stack, F2 saves a screenshot, F3 toggles the inspector (and what "
    "each frame redraws, flashing; it prints the line that touches what the pointer is on), F4 "
    "the labels, Space pauses the clock, . steps one frame, Escape quits";

const cli::Usage kPlayUsage{
    "play",
    "[--view VIEW] [--language N|ko|en|ja|zh-Hant|zh-Hans|xx] [--record FILE.scenario] [--frames N] "
    "[--labels]",
    "play the stand-in game in a window (960 x 640, resizable): the mouse is the touch. Edits to\n"
    "data/strings/*.tsv and data/sheets/*.tsv show at once; a bad file keeps the old data",
    {
        {"--language", kLanguageValue,
         "the language the game speaks (default en); the options popup changes it"},
        {"--view", "VIEW", "skip the logo and the login: boot straight into that view state (GS_VIEW_SHOP)"},
        {"--record", "FILE",
         "write what you do as a scenario (taps by name, other presses, moves and releases, the time "
         "between)"},
        {"--frames", "N", "quit after N frames"},
        {"--labels", "", "write each placeholder's sheet and frame in its corner"},
    },
    "keys: F1 prints the stack, F2 saves a screenshot (reefui-NNN.png, never over an earlier one),\n"
    "F3 toggles the inspector (the outline and id of every element under the pointer, and what each\n"
    "frame redraws, flashing; it prints the scenario line that touches what the pointer is on, to\n"
    "paste), F4 the labels, Space pauses the clock, . steps one frame, Escape quits.\n"
    "reefui run FILE replays a recording to the same screen.\n",
};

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

// SDL tries one video driver after another and each may print its own complaint (a missing
// XDG_RUNTIME_DIR, an unreachable X server): while it starts, what it prints is held back, and a failure
// is told in one plain line.
bool StartVideo(std::string* why) {
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (null >= 0) close(null);
    // The dummy and offscreen drivers are only in use when asked for by SDL_VIDEODRIVER; they show nothing.
    if (started && driver && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen")
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        *why = "no display to open a window on (DISPLAY is not set; under xvfb-run it is)";
    else if (display && *display)
        *why = std::string("no display to open a window on (the display ") + display + " cannot be reached)";
    else
        *why = "no display to open a window on";
    return false;
}

} // namespace

std::optional<int> ReadPlayArguments(int argc, char** argv, PlayOptions& options) {
    const cli::Parsed args = cli::Parse(kPlayUsage, argc, argv);
    if (args.help) return cli::Help(kPlayUsage);
    if (!args.error.empty()) return cli::UsageError(kPlayUsage, args.error);
    if (!args.positional.empty())
        return cli::UsageError(kPlayUsage, "unexpected word '" + args.positional[0] + "'");
    if (args.Has("--frames")) {
        const std::string n = args.Get("--frames");
        std::string problem;
        const std::optional<int> frames = ReadInt(n, "N", &problem);
        if (frames && *frames < 1) problem = "\"" + n + "\": N must be at least 1";
        if (!frames || *frames < 1) return cli::UsageError(kPlayUsage, problem);
        options.frames = *frames;
    }
    options.labels = args.Has("--labels");
    if (args.Has("--language")) {
        std::string problem;
        const std::optional<LanguageChoice> language = LanguageOption(args.Get("--language"), &problem);
        if (!language) return cli::UsageError(kPlayUsage, problem);
        options.language = *language;
    }
    if (args.Has("--view")) {
        int view = 0;
        if (std::string problem = ReadView(args.Get("--view"), view); !problem.empty())
            return cli::UsageError(kPlayUsage, problem);
        options.view = view;
    }
    options.record = args.Get("--record");
    if (!options.record.empty() && fs::is_directory(options.record))
        return cli::UsageError(kPlayUsage, "--record " + options.record + " is a folder");
    return std::nullopt;
}

WindowSession::WindowSession() {
    host().SetGame(&game);
}

WindowSession::~WindowSession() {
    host().SetGame(nullptr);
}

bool SetUpWindow(WindowSession& window, std::optional<int> view, std::string* error, std::string* warning,
                 Value value) {
    *warning = MissingStringsOfTheBoot();
    if (!window.session.LoadData(error)) return false;
    StartWindow(window, view, value);
    return true;
}

void StartWindow(WindowSession& window, std::optional<int> view, Value value) {
    StartSession(window.session, &window.game, view, value);
}

// ---------------------------------------------------------------------------------------------------------
// The window

PlayWindow::PlayWindow(PlayOptions options) : options_(std::move(options)) {}

PlayWindow::~PlayWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

bool PlayWindow::Start(std::string* error) {
    session_ = std::make_unique<WindowSession>();
    session_->session.SetLanguage(options_.language);
    std::string warning;
    if (!SetUpWindow(*session_, options_.view, error, &warning)) return false;
    log_ = {options_.view, std::nullopt, {}};
    if (!warning.empty()) Say(warning);
    MakeRenderer();
    if (!options_.record.empty()) {
        // Told now, not after the person has played: a file is begun beside it and removed again, so an
        // earlier recording stays as it is until the new one replaces it whole.
        FileWriter probe(options_.record);
        if (!probe.Open(error)) return false;
        script_.emplace();
        script_->Line("# Recorded by reefui play --record; reefui run replays it to the same screen.");
        script_->Line("game demo");
        // What the run starts with, said even where it is the language's default, so that the file reads
        // as what it ran with.
        script_->Line("screen " + ExactNumber(host().GetScreenWidth()) + " " +
                      ExactNumber(host().GetScreenHeight()));
        script_->Line(ScriptWriter::LanguageLine(options_.language));
        if (options_.view) {
            script_->Line("boot");
            script_->Line("state " + ConstantName(*options_.view, "GS_VIEW_") + " true");
        } else {
            script_->Line("regist");
            script_->Line("game logo");
        }
    }
    CheckData(); // the files as they are now
    Layout();
    return true;
}

bool PlayWindow::Open() {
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
    Layout();
    return true;
}

std::string PlayWindow::Title() const {
    std::string title = "reefui - " + ConstantName(session_->host().CurrentState(), "GS_VIEW_");
    if (paused_) title += " - paused";
    if (script_) title += " - recording " + options_.record;
    if (!data_error_.empty()) title += " - " + data_error_;
    return title;
}

void PlayWindow::Run(long frames) {
    while (Frame()) {
        if (frames > 0 && --frames == 0) break;
        Pace();
    }
}

bool PlayWindow::Frame() {
    Layout();
    SDL_Event event;
    while (running_ && SDL_PollEvent(&event)) OnEvent(event);
    if (StopSignal()) running_ = false; // the recording is still written, with what was recorded
    if (!running_) return false;
    if (!paused_) Advance();
    if (std::optional<int> language = game().TakeLanguageRequest()) SwitchLanguage(*language);
    if (++frame_ % kDataCheckFrames == 0) CheckData();
    Draw();
    return running_;
}

// The clock by one frame: a display frame, or while recording a whole step of `tick`.
void PlayWindow::Advance() {
    if (script_) {
        Tick(kRecordedFrameMs / 1000.0f);
        script_->Tick(kRecordedFrameMs);
    } else {
        Tick(1.0f / float(rate_));
    }
}

void PlayWindow::Tick(float seconds) {
    host().Tick(seconds);
    log_.Tick(seconds);
}

void InputLog::Replay(UIHost& host) const {
    for (const Entry& e : entries)
        if (e.seconds > 0)
            host.Tick(e.seconds);
        else
            host.Touch(e.phase, e.point);
}

// Where the screen lies in the window as it is now: scaled to fit, centred, the rest left dark.
void PlayWindow::Layout() {
    int out_w = kWindowW, out_h = kWindowH, win_w = kWindowW;
    if (sdl_) {
        int win_h = 0;
        SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
        SDL_GetWindowSize(window_, &win_w, &win_h);
    }
    const float screen_w = host().GetScreenWidth(), screen_h = host().GetScreenHeight();
    ppp_ = std::max(0.05f, std::min(float(out_w) / screen_w, float(out_h) / screen_h));
    fit_x_ = (out_w - std::max(1, int(screen_w * ppp_ + 0.5f))) / 2;
    fit_y_ = (out_h - std::max(1, int(screen_h * ppp_ + 0.5f))) / 2;
    density_ = win_w > 0 ? float(out_w) / float(win_w) : 1;
}

void PlayWindow::OnEvent(const SDL_Event& event) {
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
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && pressed_) Touch(TouchPhase::Up, pointer_);
        break;
    default: break;
    }
}

void PlayWindow::OnKey(int key) {
    switch (key) {
    case SDLK_ESCAPE: running_ = false; break;
    case SDLK_F1:
        DumpStack(host(), std::cout);
        std::cout.flush();
        if (script_) script_->Line(StackExpectation());
        break;
    case SDLK_F2: SaveScreenshot(); break;
    case SDLK_F3:
        inspector_ = !inspector_;
        flash_ = {}; // what was redrawn before it opened is not shown
        inspected_line_.clear();
        break;
    case SDLK_F4:
        options_.labels = !options_.labels;
        renderer_->SetLabels(options_.labels);
        break;
    case SDLK_SPACE:
        paused_ = !paused_;
        std::printf("%s\n", paused_ ? "paused (. steps one frame, Space goes on)" : "going on");
        std::fflush(stdout);
        break;
    case SDLK_PERIOD:
        if (paused_) Advance();
        break;
    default: break;
    }
}

// The left button is the finger.
void PlayWindow::OnPointer(const SDL_Event& event) {
    const bool motion = event.type == SDL_MOUSEMOTION;
    const float mx = motion ? float(event.motion.x) : float(event.button.x);
    const float my = motion ? float(event.motion.y) : float(event.button.y);
    const float screen_w = host().GetScreenWidth(), screen_h = host().GetScreenHeight();
    pointer_ = {(mx * density_ - float(fit_x_)) / ppp_ - screen_w / 2,
                screen_h / 2 - (my * density_ - float(fit_y_)) / ppp_};
    const bool left = !motion && event.button.button == SDL_BUTTON_LEFT;
    if (event.type == SDL_MOUSEBUTTONDOWN && left && !pressed_)
        Touch(TouchPhase::Down, pointer_);
    else if (event.type == SDL_MOUSEBUTTONUP && left && pressed_)
        Touch(TouchPhase::Up, pointer_);
    else if (motion && pressed_)
        Touch(TouchPhase::Move, pointer_);
}

// A touch to the host, and into the recording as the language's words for it. A press is held back until
// its release shows whether the two are a tap (TapOfRelease); anything written between them writes it.
void PlayWindow::Touch(TouchPhase phase, Vec2 point) {
    pressed_ = phase != TouchPhase::Up;
    Where before;
    std::optional<std::string> tap;
    if (script_ && phase == TouchPhase::Down) {
        pressed_on_ = {};
        pressed_on_.element = host().ElementAt(point, &pressed_on_.tag);
        before = WhereIs(host());
    }
    if (script_ && phase == TouchPhase::Up) tap = TapOfRelease(point);
    host().Touch(phase, point);
    log_.Touch(phase, point);
    if (!script_) return;
    if (phase == TouchPhase::Down) {
        script_->HoldPress(point);
        // A press that changes the screen by itself is written where it came: its time matters.
        if (WhereIs(host()) != before) script_->Flush();
    } else if (phase == TouchPhase::Move) {
        script_->Move(point);
    } else if (tap) {
        script_->Tap(*tap);
    } else {
        script_->Release();
    }
}

// A release as a tap by name: the press and the release land on one click element (or check) with nothing
// between them but the clock (no move, no line written: a screenshot or a reload while it is held keeps
// the hold), and the tap line reaches that very element now. The tap is written at the release's time, so
// what the click sets going runs on the same clock; the element's pressed look and its touch-down event,
// which only the hold shows, come at the release instead.
std::optional<std::string> PlayWindow::TapOfRelease(Vec2 point) {
    if (!script_->PressHeld()) return std::nullopt;
    const Element* e = pressed_on_.element; // still the session's: a reload between writes the press
    if (!e || (e->kind() != ElementKind::Click && e->kind() != ElementKind::Check)) return std::nullopt;
    int tag = 0;
    if (host().ElementAt(point, &tag) != e || tag != pressed_on_.tag) return std::nullopt;
    return TapLine(host(), e, tag, false);
}

bool PlayWindow::FinishRecording(std::string* error) {
    if (!script_) return true;
    script_->Line(StackExpectation());
    std::string text;
    for (const std::string& line : script_->lines()) text += line + "\n";
    if (!WriteWholeFile(options_.record, text, error)) return false;
    std::printf("recorded %zu lines to %s (reefui run %s replays them)\n", script_->lines().size(),
                options_.record.c_str(), options_.record.c_str());
    return true;
}

std::string SaveScreenshotIn(const render::Image& image, const std::string& folder, std::string* error,
                             const std::function<void(const std::string&)>& before_claim) {
    // The next number free, claimed by creating it: a screenshot of an earlier session, or of another
    // window saving at the same moment, is never lost.
    for (int n = 1; n < 100000; ++n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "reefui-%03d.png", n);
        const std::string name = (fs::path(folder) / buf).string();
        if (before_claim) before_claim(name);
        if (!ClaimNewFile(name)) {
            if (errno == EEXIST) continue;
            *error = name + ": cannot be written (" + std::string(std::strerror(errno)) + ")";
            return {};
        }
        if (render::WritePng(image, name, error)) return name;
        std::remove(name.c_str());
        return {};
    }
    *error = "no free screenshot name left";
    return {};
}

std::string PlayWindow::StackExpectation() const {
    std::string line = "expect stack";
    for (int tag : session_->host().Stack()) line += " " + TagWordOf(session_->host(), tag);
    return line;
}

// While recording, the picture goes into a folder named after the recording, beside it, and the recording
// compares the screen with it there: the line a regression test needs.
void PlayWindow::SaveScreenshot() {
    render::Image shot;
    renderer_->Render(host(), &session_->game, shot, 1);
    std::string error, folder = ".";
    if (script_) {
        const fs::path record(options_.record);
        folder = (record.parent_path() / record.stem()).string();
        std::error_code ec;
        if (!fs::create_directories(folder, ec) && ec && !fs::is_directory(folder))
            return Say(folder + ": cannot be made (" + ec.message() + ")");
    }
    const std::string name = SaveScreenshotIn(shot, folder, &error);
    if (name.empty()) return Say(error);
    if (script_)
        script_->Line("compare " + (fs::path(options_.record).stem() / fs::path(name).filename()).string());
    std::printf("saved %s\n", (script_ ? name : fs::path(name).filename().string()).c_str());
    std::fflush(stdout);
}

// The screen is drawn into a kept frame where it changed since the frame before, and only the rectangles
// redrawn go up into the texture; the texture is presented whole. The inspector draws on a copy of the
// kept frame, which goes up whole, and the frame after it closes goes up whole again.
void PlayWindow::Draw() {
    const render::Damage& damage = renderer_->RenderChanges(host(), &session_->game, image_, ppp_);
    if (inspector_) {
        flash_.Add(damage);
        shown_ = image_; // the copy keeps its storage from frame to frame
        // The line that touches what lies under the pointer, printed once each time it changes, to paste.
        std::string line = LineAt(host(), pointer_);
        if (line != inspected_line_) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            inspected_line_ = line;
        }
        const render::InspectorText text{std::move(line),
                                         [this](int tag) { return InspectedPanel(host(), tag); }};
        render::DrawInspector(host(), pointer_, shown_, ppp_, text);
        flash_.Draw(shown_);
    }
    if (!sdl_) return;
    if (std::string title = Title(); title != title_) {
        SDL_SetWindowTitle(window_, title.c_str());
        title_ = std::move(title);
    }
    bool whole = damage.whole || stale_;
    if (!texture_ || texture_w_ != image_.width || texture_h_ != image_.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     image_.width, image_.height);
        texture_w_ = image_.width;
        texture_h_ = image_.height;
        whole = true;
    }
    if (texture_ && inspector_) {
        SDL_UpdateTexture(texture_, nullptr, shown_.pixels.data(), shown_.width * 4);
        stale_ = true;
    } else if (texture_ && whole) {
        SDL_UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 4);
        stale_ = false;
    } else if (texture_) {
        for (const render::PixelRect& r : damage.rects) {
            const SDL_Rect area{r.x0, r.y0, r.w(), r.h()};
            SDL_UpdateTexture(texture_, &area,
                              image_.pixels.data() + size_t(r.y0) * size_t(image_.width) + r.x0,
                              image_.width * 4);
        }
    }
    SDL_SetRenderDrawColor(sdl_, 4, 6, 10, 255);
    SDL_RenderClear(sdl_);
    SDL_Rect dest{fit_x_, fit_y_, image_.width, image_.height};
    if (texture_) SDL_RenderCopy(sdl_, texture_, nullptr, &dest);
    SDL_RenderPresent(sdl_);
}

// Without vsync, the frames are paced at the display rate here.
void PlayWindow::Pace() {
    if (vsync_ || !sdl_) return;
    next_frame_ += Uint64(1000 / rate_);
    const Uint64 now = SDL_GetTicks64();
    if (next_frame_ > now)
        SDL_Delay(Uint32(next_frame_ - now));
    else
        next_frame_ = now;
}

void PlayWindow::MakeRenderer() {
    renderer_ = std::make_unique<render::Renderer>();
    renderer_->on_warning = [this](const std::string& m) { Say(m); };
    renderer_->SetLabels(options_.labels);
}

void PlayWindow::Say(const std::string& message) {
    std::fprintf(stderr, "reefui play: %s\n", message.c_str());
}

// ---------------------------------------------------------------------------------------------------------
// Hot reload

// The files to watch: the string table, every catalogue file and every atlas the catalogue names, wherever
// in the data folder it lies.
std::map<fs::path, fs::file_time_type> PlayWindow::WatchedFiles() const {
    const fs::path data = DataDir();
    std::map<fs::path, fs::file_time_type> now;
    std::error_code ec;
    auto look = [&](const fs::path& path) { now[path] = fs::last_write_time(path, ec); };
    // Every table: the English one is the reference the others are checked against.
    for (fs::directory_iterator it(data / "strings", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tsv") look(it->path());
    for (fs::directory_iterator it(data / "sheets", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tsv" || it->path().extension() == ".png") look(it->path());
    for (const auto& [name, sheet] : session_->host().Sheets().sheets())
        if (!sheet.atlas.empty()) look(sheet.atlas);
    return now;
}

void PlayWindow::CheckData() {
    const fs::path tables = fs::path(DataDir()) / "strings";
    auto is_table = [&](const fs::path& path) { return path.parent_path() == tables; };
    std::map<fs::path, fs::file_time_type> now = WatchedFiles();
    if (watched_.empty()) {
        watched_ = std::move(now);
        return;
    }
    for (const auto& [path, time] : now) {
        auto it = watched_.find(path);
        if (it != watched_.end() && it->second == time) continue;
        (is_table(path) ? pending_strings_ : pending_sheets_) = true;
    }
    for (const auto& [path, time] : watched_)
        if (!now.contains(path)) (is_table(path) ? pending_strings_ : pending_sheets_) = true;
    const bool changed = now != watched_;
    watched_ = std::move(now);
    // A change that could not load stays pending and is tried again with the next change.
    if (changed && (pending_strings_ || pending_sheets_)) Reload();
}

// All or nothing: every changed file loads and the screen is rebuilt from them, or nothing changes and the
// error shows. A text copies its string when it is built, so new strings show only in panels built anew:
// the session is set up again and the input since its start replayed onto it (app/renew.h). Pictures are
// looked up in the catalogue as they are drawn, so new sheets alone only need a new catalogue and a
// renderer that decodes the atlases again.
void PlayWindow::Reload() {
    const LanguageChoice language{&session_->session.language(), host().GetLanguage()};
    std::string error;
    DataAgain data;
    if (!ReadDataAgain(*language.table, pending_strings_, pending_sheets_, data, &error)) {
        data_error_ = error;
        return Say(error + " (nothing is reloaded until every changed file loads)");
    }
    data_error_.clear();
    if (!data.sheets) data.sheets = host().Sheets();
    if (pending_strings_) {
        const Where before = WhereIs(host());
        if (script_) script_->Line("reload strings"); // where the replay sets its session up anew too
        const bool kept = ReplayAnew(language, data, before);
        MakeRenderer();
        Say("reloaded " + (fs::path(DataDir()) / "strings" / language.table->code).string() +
            ".tsv: " + RenewedMessage(kept, before));
    } else {
        host().SetSheets(std::move(*data.sheets));
        MakeRenderer();
        if (script_) script_->Line("reload sheets");
        Say("reloaded the sheets: every picture is drawn from the new catalogue");
    }
    pending_strings_ = pending_sheets_ = false;
}

bool PlayWindow::ReplayAnew(const LanguageChoice& language, const DataAgain& data, const Where& before) {
    pressed_on_ = {};
    SetUp(Anew{language, data, log_.view, log_.value}, left_ ? &left_->game : nullptr);
    log_.Replay(host());
    if (WhereIs(host()) == before) return true; // a press held stays held
    SetUp(Anew{language, data, before.view, before.value}, nullptr);
    log_ = {before.view, before.value, {}};
    left_.reset();
    pressed_ = false;
    return false;
}

bool PlayWindow::SwitchLanguage(int index) {
    Anew anew;
    std::string error;
    if (!ReadLanguageChange(index, anew, &error)) {
        data_error_ = error;
        Say(error + " (the language stays as it was)");
        return false;
    }
    // A replay changes the language at the same step, when the game asks for it; a press held now is
    // dropped in both, so its release is neither sent nor written.
    if (script_)
        script_->Line("# the options popup's OK: the game speaks " + std::string(anew.language.table->code) +
                      " from here, the aquarium entered again");
    pressed_on_ = {};
    left_ = SetUp(std::move(anew), &game());
    // A reload replays from here: the game as it was carried over is not built again by a replay from the
    // start, so the log begins anew in the aquarium, where a reload's fresh game takes the same model.
    log_ = {GS_VIEW_BASE, std::nullopt, {}};
    pressed_ = false;
    MakeRenderer();
    Say("the game speaks " + std::string(LanguageOfIndex(index).code) +
        " now: the panels are built anew and the aquarium entered again");
    return true;
}

// The old session stays until the fresh one is set up, so that a change of language can carry the game's
// model over; the registry reaches the fresh host from its Regist on.
std::unique_ptr<WindowSession> PlayWindow::SetUp(Anew anew, const game::StandInGame* model) {
    std::unique_ptr<WindowSession> old = std::move(session_);
    session_ = std::make_unique<WindowSession>();
    SetUpAnew(session_->session, &session_->game, std::move(anew), model);
    return old;
}

// ---------------------------------------------------------------------------------------------------------

int PlayMain(int argc, char** argv) {
    PlayOptions options;
    if (std::optional<int> status = ReadPlayArguments(argc, argv, options)) return *status;

    CatchStopSignals();
    std::string why;
    if (!StartVideo(&why)) {
        std::fprintf(stderr, "reefui play: %s\n", why.c_str());
        SDL_Quit();
        return 2;
    }
    int status = 2;
    {
        PlayWindow window(options);
        std::string error;
        if (!window.Start(&error)) {
            std::fprintf(stderr, "reefui play: %s\n", error.c_str());
        } else if (window.Open()) {
            std::printf("reefui play: %s\n", kKeys);
            std::fflush(stdout);
            window.Run(options.frames);
            status = StopSignal() ? 128 + StopSignal() : 0;
            if (!window.FinishRecording(&error)) {
                std::fprintf(stderr, "reefui play: %s\n", error.c_str());
                status = 2;
            }
        }
    }
    SDL_Quit();
    return status;
}

} // namespace reef::app
