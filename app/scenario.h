// The scenario runner behind `reefui run`: reads scenario files, drives a fresh session per file as the
// engine and the game would, and checks what follows.
//
// A file is read whole before it runs: every line is split into words and its command reads its arguments
// once, answering a Step. A line that cannot be understood stops the file before anything runs (status 2);
// a failed expectation is reported and the run goes on (status 1).
//
// Extending the language. Commands live in a CommandTable, one entry per name; a name is one word (`tap`)
// or two (`expect stack`, `scene start`), and a line's first two words are tried before its first word
// alone. Other areas add commands with ScenarioRunner::AddCommands: the installer runs once per file, on
// that file's fresh ScenarioRun, so the state it creates (a stand-in game, a recording scene object) is
// fresh for every file too and can be captured by the steps it adds. A later Add replaces an earlier one;
// `game demo`, `scene start`, `scene resume` and `expect scene` are built in only as "not built yet".
// ScenarioRunner::Commands is the one table a file runs with, the built-in commands and the added ones;
// the README's reference of the language names each of its commands and no other (a test holds them to
// each other), so a command added here is documented there.
#pragma once

#include "app/session.h"
#include "host/draw_list.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reef::app {

struct Word {
    std::string text;
    bool quoted = false;
};

/// A line that cannot be understood: the word at fault and what is wrong with it.
struct LineError {
    std::string word;
    std::string message;
};

/// Splits a line into words. Blanks separate words; a word in double quotes may hold blanks (and \" or \\);
/// an unquoted # starts a comment. Throws LineError on an unterminated quote.
std::vector<Word> SplitLine(std::string_view line);

/// Presses at a, moves to b over `ms` in steps of at most 16 ms with the clock advancing, releases at b:
/// the language's `drag`.
void DragBetween(UIHost& host, Vec2 a, Vec2 b, float ms);

/// Moves a held touch from `from` to `to` over `ms` in steps of at most 16 ms, the clock advancing before
/// each step and the touch at the share of the way that the time gone says; with `ms` 0, one move to
/// `to`: the language's `move`, and how the tour and the window's recording move. `after_tick`, if any,
/// is called after each step of the clock, as a window draws a frame.
void MoveOver(UIHost& host, Vec2 from, Vec2 to, float ms, const std::function<void()>& after_tick = {});

/// Advances the host's clock by `ms` in steps of at most 16 ms: the language's `tick`.
void TickFor(UIHost& host, float ms, const std::function<void()>& after_tick = {});

/// A number as the language reads it back exactly: the shortest digits that give the same float.
std::string ExactNumber(float value);

/// The families of constant names that a place of the language expects: a name of another family there
/// is a mistake (TAG_SHOP where a view state belongs has a view state's value all the same).
enum class Family { View, Tag, Sound, Event, Code };
/// The prefix of a family's names (GS_VIEW_...) and the group of `reefui names` that lists them.
std::string_view FamilyPrefix(Family family);
std::string_view FamilyGroup(Family family);

/// A panel as a line names it: a tag, or a definition standing for the tag of its one opened panel.
struct TagWord {
    int tag = 0;
    std::string definition; // not empty: look the tag up when the line runs
    /// The tag, or the definition name, as messages say it.
    std::string Name() const;
};

/// The words of a line after its command words, read as the language's values. Every reader throws
/// LineError naming the word at fault, or the command when a required word is missing.
class Args {
  public:
    Args(std::string command, std::vector<Word> words)
        : command_(std::move(command)), words_(std::move(words)) {}

    const std::string& command() const { return command_; }
    size_t size() const { return words_.size(); }
    /// Present and not the absent mark `-`.
    bool Has(size_t i) const;
    const Word& At(size_t i, std::string_view what) const;

    /// A number: a literal or any constant name of the system.
    float Number(size_t i, std::string_view what) const;
    /// A whole number: a literal or any constant name of the system.
    int Int(size_t i, std::string_view what) const;
    Value OptInt(size_t i, std::string_view what) const;
    /// A whole number, or a constant name of `family` only.
    int Named(size_t i, std::string_view what, Family family) const;
    std::vector<int> NamedFrom(size_t i, std::string_view what, Family family) const;
    /// A tag: a number, a TAG_ name, or the name of a panel definition (g_popup_yes_no).
    TagWord Tag(size_t i, std::string_view what = "TAG") const;
    bool Bool(size_t i, std::string_view what) const;
    bool OptBool(size_t i, std::string_view what, bool absent) const;
    /// Any word, quoted or not.
    std::string Text(size_t i, std::string_view what) const;
    /// A text that ends the line: words after an unquoted one are a forgotten quote, and said to be.
    std::string LastText(size_t i, std::string_view what) const;
    /// Whole numbers from word i to the end of the line.
    std::vector<int> IntsFrom(size_t i, std::string_view what) const;
    /// Every word from i on, joined by single blanks.
    std::string Rest(size_t i) const;
    /// No word beyond the first n.
    void Done(size_t n) const;
    [[noreturn]] void Fail(size_t i, std::string message) const;
    /// Fails on word i, one of `choices` having been wanted: the message, and the closest of them.
    [[noreturn]] void FailChoice(size_t i, std::string message,
                                 std::initializer_list<std::string_view> choices) const;

  private:
    std::string command_;
    std::vector<Word> words_;
};

/// Word i of a line as the name of a file that a scenario writes below a folder (`where`, for the message):
/// made normal, a relative path that does not leave the folder; else the line cannot be understood.
std::string NameBelow(const Args& a, size_t i, const char* where);

/// What `compare` does with its reference: as the language says (a missing one is written from the
/// screen), rewrite every one (`reefui run --update`), or fail on a missing one (`--ci`, or `CI` set).
enum class References { Keep, Update, Required };

class ScenarioRun;
/// What a line does when the file runs.
using Step = std::function<void(ScenarioRun&)>;

struct Command {
    /// Reads the line's arguments before the file runs and answers what the line does.
    std::function<Step(const Args&)> read;
    /// The command acts on the host or the game (a push, a tap, a tick...), so that `expect event` looks at
    /// the events it caused. Expectations and output do not.
    bool acts = true;
};

class CommandTable {
  public:
    void Add(std::string name, Command command);
    /// The command of a line, trying its first two words, then its first; `used` receives how many words
    /// the name took. nullptr when none matches.
    const Command* Find(const std::vector<Word>& words, size_t* used) const;
    /// Why a line's command is not found: the word at fault and the message, with the closest names.
    LineError Unknown(const std::vector<Word>& words) const;
    /// Every command's name, in name order.
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, Command, std::less<>> commands_;
};

/// The whole built-in language.
void AddBuiltinCommands(CommandTable& table);

/// One file's run: a fresh session (screen 960 x 640, language 1, clock at 0) behind a recorder, and what
/// the expectations look back at.
class ScenarioRun {
  public:
    ScenarioRun(std::string file, std::string shots_dir, std::ostream& out, std::ostream& err);
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    Session& session() { return *session_; }
    UIHost& host() { return session_->host; }
    /// Everything the host told or handed the game, whichever game stands behind it.
    RecordingGame& recording() { return session_->recording; }
    /// Puts `game` behind the recorder (not owned; nullptr: the passive game alone). The recorder still
    /// sees every call first, so the expectations keep working.
    void SetGame(GameListener* game);
    /// Sets the session up anew: a fresh host of the same screen, registered with nothing yet, behind the
    /// passive game alone, which holds `told` as what it was told before; the old host leaves first.
    /// SetUpAnew (renew.h) then gives it its language and data and starts it, or a replay does. Answers
    /// what the old session was told.
    RecordingGame Renew(RecordingGame told = {});
    /// Runs the acting lines run so far (`input`) again on the session, at once and silently: no failed
    /// expectation or message is reported, and `after_step` does not run. False when one of them cannot be
    /// carried out.
    bool Replay(const std::vector<Step>& steps);
    /// Advances the host's clock by `seconds`, then runs `after_step`.
    void Tick(float seconds);
    /// Runs after every step of the clock of `tick` and `settle` and after every acting command: where the
    /// stand-in game's wish for another language is carried out, at the step it arose in, as the window does
    /// after each frame, so that a recording spanning it replays.
    std::function<void(ScenarioRun&)> after_step;
    /// Keeps `object` alive for the run, after the host is gone.
    void Keep(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

    /// The tag that `word` stands for: for a definition, that of its one opened panel. None or several
    /// opened: a failed expectation (`expectation`, answering nothing) or a line that cannot be carried out.
    std::optional<int> TagOf(const TagWord& word, bool expectation);

    /// Reports a failed expectation at the current line: "FILE:LINE: expected ... found ...".
    void Fail(const std::string& expected, const std::string& found);
    /// Prints "FILE:LINE: message".
    void Note(const std::string& message);
    /// Stops the file: the current line cannot be carried out (status 2).
    [[noreturn]] void Error(std::string word, std::string message);

    std::ostream& out() { return out_; }
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    void set_line(int line) { line_ = line; }
    int failures() const { return failures_; }
    /// `name` (a relative path made normal, see NameBelow) under the --shots folder, with the folders on
    /// its way created; stops the file (Error) when one of them is a symbolic link or not a folder.
    std::string ShotPath(const std::string& name, const char* command);
    /// The same beside the scenario file (references for `compare`).
    std::string SourcePath(const std::string& name, const char* command);
    /// The same under the --artifacts folder (what a failed `compare` leaves to look at), in a folder named
    /// after the scenario's folder and file, so that files of the same reference name do not meet.
    std::string ArtifactPath(const std::string& name, const char* command);
    /// The --artifacts folder itself.
    const std::string& artifacts_dir() const { return artifacts_dir_; }
    void set_artifacts_dir(std::string dir) { artifacts_dir_ = std::move(dir); }

    // State shared by the built-in commands.
    bool registered = false;
    size_t sounds_seen = 0;                  // recording().sounds already matched by `expect sounds`
    size_t events_begin = 0, events_end = 0; // recording().events caused by the latest acting command
    size_t world_begin = 0, world_end = 0;   // recording().world caused by the latest touch
    std::vector<Step> input;   // the acting lines run on the session since it was set up, for a reload
    RecordingGame told_before; // what the session was told before `input` began
    bool unlogged = false;     // the line running now is not one of them: a reload, or a change of language
    bool pressed = false;      // a `press` is held
    Vec2 touch_at;             // where the held touch is
    const WorldPainter* painter = nullptr; // draws the world and user-render areas in shots; none by default
    References references = References::Keep;
    bool colour = false; // failed expectations in colour (the messages go to a terminal)
    bool strict = false; // a warning of the host is a failed expectation

  private:
    class Recorder;
    void Watch(); // the host's warnings to the error stream

    std::vector<std::shared_ptr<void>> kept_; // destroyed after the session
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<Session> session_;
    std::string file_, shots_dir_, artifacts_dir_;
    std::ostream& out_;
    std::ostream& err_;
    int line_ = 0;
    int failures_ = 0;
    bool replaying_ = false;
};

class ScenarioRunner {
  public:
    using Installer = std::function<void(CommandTable&, ScenarioRun&)>;

    ScenarioRunner(std::ostream& out, std::ostream& err, std::string shots_dir = ".");
    void AddCommands(Installer installer);
    /// The commands of `run`: the built-in ones, then those the installers add, each on `run`.
    CommandTable Commands(ScenarioRun& run) const;

    struct Result {
        int status = 0; // 0 every expectation held, 1 one failed, 2 the file could not be read or understood
        int failed = 0;
    };
    /// Runs one file; its messages go out, but not its PASS / FAIL line.
    Result RunFile(const std::string& path);
    /// Runs `text` as if it were the file `name`.
    Result RunText(std::string_view text, const std::string& name);
    /// Runs every file, one PASS / FAIL line each, then "N passed, M failed"; answers the worst status.
    /// With `jobs` above 1 and a program set, each file runs in a process of its own (see RunApart).
    int RunFiles(const std::vector<std::string>& paths);

    // How RunFiles runs and reports; none of it changes what a file means.
    References references = References::Keep;
    int jobs = 1;
    std::string program;     // the reefui command, for a process per file
    std::string junit;       // a JUnit XML report of the files to write, if not empty
    bool strict = false;     // a warning of the host fails its file
    std::string artifacts;   // where failed compares leave their pictures; empty: DIR/artifacts of --shots
    bool times = false;      // a line "time FILE S s" on the error stream after each file
    bool colour_out = false; // PASS and FAIL in colour
    bool colour_err = false; // failed expectations in colour

    struct FileReport {
        std::string path;
        Result result;
        double seconds = 0;
        std::string out, err; // what the file printed
    };

  private:
    FileReport RunHere(const std::string& path);
    /// Each file in a process of its own (`reefui run --child`), its output and report as if serial.
    void RunApart(const std::vector<std::string>& paths, const std::function<void(FileReport)>& add);
    void Report(const FileReport& report);

    std::ostream& out_;
    std::ostream& err_;
    std::string shots_dir_;
    std::vector<Installer> installers_;
};

/// Writes a JUnit XML report: one test case per file, its failed expectations or its error as the
/// failure's message and text; written whole or not at all. False with `error` when it cannot be written.
bool WriteJUnit(const std::string& path, const std::vector<ScenarioRunner::FileReport>& reports,
                double seconds, std::string* error);

/// The scenario files that `reefui run` reads from its words: a file as named, a folder's every
/// *.scenario below it in path order; with filters, only the paths holding one of them.
/// A filter holding *, ? or [ is a glob matched against the whole path (`*shop*`), else a text the path
/// holds; the paths that `excludes` match (the same way) are left out.
std::vector<std::string> ScenarioFiles(const std::vector<std::string>& words,
                                       const std::vector<std::string>& filters, std::string* error,
                                       const std::vector<std::string>& excludes = {});

/// The commands of the actor scenes (`scene start`, `scene resume`, `expect scene`), of the stand-in game
/// (`game demo`, `game logo`) and the window's reloads (`reload strings`, `reload sheets`).
void AddExtraCommands(ScenarioRunner& runner);

} // namespace reef::app
