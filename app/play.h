// reefui play in three parts: its arguments, the window's session set up as the game starts it (no window
// needed, so tests call it), and the window: the events SDL queues handed to the host as touches and keys,
// the clock advanced one frame per frame, the screen drawn, and what the person does recorded as a
// scenario.
#pragma once

#include "app/renew.h"
#include "app/script_writer.h"
#include "app/session.h"
#include "game/stand_in_game.h"
#include "render/render.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace reef::app {

struct PlayOptions {
    std::optional<int> view; // straight into this view state; nothing: from the logo
    long frames = -1;        // quit after this many frames; -1: when the user quits
    std::string record;      // write what the person does to this scenario file
    bool labels = false;     // each placeholder's sheet and frame written in its corner
    LanguageChoice language{&LanguageOfIndex(1), 1}; // --language
};

/// Reads `reefui play`'s arguments into `options`. Nothing when the window is to open; otherwise the
/// status to exit with (0 after --help, 2 for a bad argument), the usage or the error already printed.
std::optional<int> ReadPlayArguments(int argc, char** argv, PlayOptions& options);

/// The window's session: one host with the system's data, the stand-in game behind it.
struct WindowSession {
    WindowSession();
    ~WindowSession(); // the game leaves the host before either goes
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    UIHost& host() { return session.host; }

    Session session;
    game::StandInGame game{session.host};
};

/// Sets the session up as the game starts: the data loaded, the registry on the session's host, then
/// either the boot and `view` entered with init true (and `value`), or the logo. False with an error
/// naming the file and line when the data is malformed. `warning` is set to the strings the panels use
/// that the table lacks (empty when none).
bool SetUpWindow(WindowSession& window, std::optional<int> view, std::string* error, std::string* warning,
                 Value value = std::nullopt);
/// The start of SetUpWindow once the data is in the host: the boot and `view`, or the logo.
void StartWindow(WindowSession& window, std::optional<int> view, Value value);

/// Writes `image` as the first free reefui-NNN.png in `folder`, each name claimed by an exclusive create,
/// so that two windows saving at once never write the same one. `before_claim(name)`, when given, runs
/// just before a name is claimed (where another writer may take it first). The path written, or empty
/// with `error` set.
std::string SaveScreenshotIn(const render::Image& image, const std::string& folder, std::string* error,
                             const std::function<void(const std::string&)>& before_claim = {});

/// The input a window's session had since it was started, as the host got it: every frame's time and every
/// touch, kept whether or not the window records, so that a reload can replay it onto a fresh session.
struct InputLog {
    struct Entry {
        float seconds = 0; // a tick of the clock, or else a touch
        TouchPhase phase = TouchPhase::Down;
        Vec2 point;
    };
    std::optional<int> view; // how the session was started: into this view, or from the logo
    Value value;
    std::vector<Entry> entries;

    void Tick(float seconds) { entries.push_back({seconds, TouchPhase::Down, {}}); }
    void Touch(TouchPhase phase, Vec2 point) { entries.push_back({0, phase, point}); }
    /// Gives `host` the same input, at once.
    void Replay(UIHost& host) const;
};

/// The window. Without Open it draws each frame but shows none, so that tests feed SDL's event queue and
/// look at what it drew. Keys: F1 the stack by name, F2 a screenshot that never overwrites one, F3 the
/// inspector (which prints the scenario line that touches what lies under the pointer), F4 the labels,
/// Space pauses the clock, `.` steps one frame while paused, Escape quits.
class PlayWindow {
  public:
    explicit PlayWindow(PlayOptions options);
    ~PlayWindow();
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    /// The session set up, the recording begun; false with the reason.
    bool Start(std::string* error);
    /// The window on the display; false, with the reason printed, when none can be shown.
    bool Open();
    /// One frame: the events SDL has queued, the clock (unless paused), the data files looked at, the
    /// picture. False once the person has quit.
    bool Frame();
    /// Frames until the person quits, or until `frames` have been drawn (-1: no bound).
    void Run(long frames);
    /// The panels built anew in language `index` behind a game that keeps the model, the aquarium view
    /// entered again: what the options popup's OK leads to. False, with the old session kept, when that
    /// language's table does not load.
    bool SwitchLanguage(int index);
    /// Writes the recording, ending with `expect stack` of the screen as it is; false with the reason.
    bool FinishRecording(std::string* error);

    UIHost& host() { return session_->host(); }
    game::StandInGame& game() { return session_->game; }
    const render::Image& last_frame() const { return image_; }
    bool paused() const { return paused_; }
    /// What the title bar says: the view, and whether the clock is paused or a file is recorded.
    std::string Title() const;
    /// Looks at the data files now (Frame does every half second) and reloads what changed.
    void CheckData();

  private:
    void Layout();
    void OnEvent(const SDL_Event& event);
    void OnKey(int key);
    void OnPointer(const SDL_Event& event);
    void Touch(TouchPhase phase, Vec2 point);
    std::optional<std::string> TapOfRelease(Vec2 point); // while recording: the release as `tap TAG ID`
    void Advance();
    void Tick(float seconds); // the clock, logged
    /// A fresh session in `language` on `data`, started as the log says (its game taking the model of
    /// `left_` when a change of language left one) and the log replayed onto it: true when it reaches
    /// `before`; otherwise set up anew in `before`'s view, the log begun again there.
    bool ReplayAnew(const LanguageChoice& language, const DataAgain& data, const Where& before);
    void SaveScreenshot();
    std::string StackExpectation() const; // `expect stack` of the screen as it is
    void Draw();
    void Pace();
    std::map<std::filesystem::path, std::filesystem::file_time_type> WatchedFiles() const;
    void Reload();
    /// A fresh session set up as `anew` says (SetUpAnew), its stand-in game taking `model`'s player and
    /// aquarium when given; the press held and the renderer are the caller's. Answers the old session.
    std::unique_ptr<WindowSession> SetUp(Anew anew, const game::StandInGame* model);
    void MakeRenderer();
    void Say(const std::string& message);

    PlayOptions options_;
    std::unique_ptr<WindowSession> session_;
    std::unique_ptr<render::Renderer> renderer_;
    render::Image image_; // the kept frame: only RenderChanges draws into it
    render::Image shown_; // what the inspector draws on
    render::DamageFlash flash_;
    bool stale_ = false;                 // the texture holds something other than the kept frame
    std::optional<ScriptWriter> script_; // while recording
    struct PressedOn {
        const Element* element = nullptr; // what the recorded press landed on, and its panel
        int tag = 0;
    } pressed_on_;
    std::string inspected_line_; // the inspector's line last printed
    InputLog log_;
    // The session the latest change of language left, none since a reload entered the view again: its game
    // holds the model the log's start carries over, as the change did.
    std::unique_ptr<WindowSession> left_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    int rate_ = 60; // display frames per second
    bool vsync_ = false;
    unsigned long long next_frame_ = 0;
    std::string title_;

    float ppp_ = 1;             // pixels per point of the drawn screen
    int fit_x_ = 0, fit_y_ = 0; // where it lies in the window
    float density_ = 1;         // output pixels per window unit (high-density displays have more than 1)
    Vec2 pointer_{};
    bool pressed_ = false, inspector_ = false, running_ = true, paused_ = false;
    long frame_ = 0;
    std::map<std::filesystem::path, std::filesystem::file_time_type> watched_;
    bool pending_strings_ = false, pending_sheets_ = false; // changed, not yet loaded
    std::string data_error_; // why a changed file did not load, shown until every one does
};

} // namespace reef::app
