// The scenario runner: the command table, one file's run, and the runner that reads a file whole and runs
// it. The commands themselves are in scenario_acting.cpp, scenario_expect.cpp and scenario_output.cpp;
// their words are read in scenario_words.cpp.
#include "app/scenario.h"

#include "app/cli.h"
#include "app/scenario_steps.h"
#include "app/signals.h"
#include "host/text_file.h"

#include <cctype>
#include <filesystem>
#include <iostream>

namespace reef::app {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------------------
// The command table

void CommandTable::Add(std::string name, Command command) {
    // A name that exists already is replaced, so a command added later takes the place of an
    // earlier one.
    commands_[std::move(name)] = std::move(command);
}

// Tries the first two words as one name before the first word alone, so a two-word command wins
// over a one-word command with the same beginning. A quoted word never names a command. `used` is
// set only on success, and the result points into the table, which must outlive it.
const Command* CommandTable::Find(const std::vector<Word>& words, size_t* used) const {
    if (words.empty() || words[0].quoted) return nullptr;
    if (words.size() >= 2 && !words[1].quoted) {
        auto it = commands_.find(words[0].text + " " + words[1].text);
        if (it != commands_.end()) {
            *used = 2;
            return &it->second;
        }
    }
    auto it = commands_.find(words[0].text);
    if (it == commands_.end()) return nullptr;
    *used = 1;
    return &it->second;
}

LineError CommandTable::Unknown(const std::vector<Word>& words) const {
    // A two-word command whose first word is right ("expect shwon"): the second word is at fault.
    std::vector<std::string_view> firsts, seconds;
    // The check against the last entry removes repeats only because names with the same first word
    // come one after another in the map. `words` must not be empty.
    for (const auto& [name, command] : commands_) {
        const size_t blank = name.find(' ');
        // For a name without a blank, substr with npos gives the whole name.
        const std::string_view first = std::string_view(name).substr(0, blank);
        if (firsts.empty() || firsts.back() != first) firsts.push_back(first);
        if (blank != std::string::npos && words.size() >= 2 && first == words[0].text)
            seconds.push_back(std::string_view(name).substr(blank + 1));
    }
    // "expect shwon" finds the second words of the expect commands and blames "shwon"; "exepct
    // shown" finds none and blames the first word. A line with "expect" alone also ends below,
    // having no second word to blame.
    if (!seconds.empty() && !commands_.contains(words[0].text))
        return {words[1].text, (words[0].text == "expect" ? "unknown expectation" : "unknown command") +
                                   cli::DidYouMean(words[1].text, seconds)};
    return {words[0].text, "unknown command" + cli::DidYouMean(words[0].text, firsts)};
}

std::vector<std::string> CommandTable::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands_) names.push_back(name);
    return names;
}

// ---------------------------------------------------------------------------------------------------------
// One file's run

// Records every call into the session's RecordingGame, then hands it to the game behind, if any. Every
// GameListener call must pass through here, or the game behind would never hear it.
class ScenarioRun::Recorder : public GameListener {
  public:
    explicit Recorder(RecordingGame& recording) : recording_(recording) {}
    void ChangeListenerState(int state, bool init, Value value) override {
        // Recorded before it is passed on, so calls that the game behind sets off in turn are
        // recorded after the one that caused them.
        recording_.ChangeListenerState(state, init, value);
        if (next) next->ChangeListenerState(state, init, value);
    }
    void OnPanelEvent(int tag, const UIEvent& evt) override {
        recording_.OnPanelEvent(tag, evt);
        if (next) next->OnPanelEvent(tag, evt);
    }
    void OnWorldTouch(TouchPhase phase, Vec2 point) override {
        recording_.OnWorldTouch(phase, point);
        if (next) next->OnWorldTouch(phase, point);
    }
    void PlaySound(int cue) override {
        recording_.PlaySound(cue);
        if (next) next->PlaySound(cue);
    }
    void OnTick(float seconds) override {
        recording_.OnTick(seconds);
        if (next) next->OnTick(seconds);
    }
    // Not owned, and null while no game stands behind. A new Recorder starts without one, so the
    // game has to be set again after ScenarioRun::Renew.
    GameListener* next = nullptr;

  private:
    RecordingGame& recording_;
};

ScenarioRun::ScenarioRun(std::string file, std::string shots_dir, std::ostream& out, std::ostream& err)
    : session_(std::make_unique<Session>()), file_(std::move(file)), shots_dir_(std::move(shots_dir)),
      out_(out), err_(err) {
    // The recorder refers to the recording inside the session, so whenever the session is replaced
    // the recorder must be too, as Renew does.
    recorder_ = std::make_unique<Recorder>(session_->recording);
    session_->host.SetGame(recorder_.get());
    Watch();
}

// The host's word on bad data or a bad call from the game (an unknown definition, a tag out of range) is
// worth seeing beside the line that caused it; it fails nothing. A replay has said it once already.
void ScenarioRun::Watch() {
    // The callback belongs to the host, so each new host needs it set again. It reads `line_` when
    // the warning comes, which gives the line running at that moment.
    session_->host.on_warning = [this](const std::string& message) {
        if (replaying_) return;
        // Under strict the warning counts as a failed expectation: the file goes on but ends with
        // status 1.
        if (strict) return Fail("no warning of the host (--strict)", "host: " + message);
        err_ << file_ << ":" << line_ << ": host: " << message << "\n";
    };
}

// Replaces the session by a fresh one of the same screen size, with `told` as its recording, and
// returns the old recording. Language, data and start are not set here and remain for the caller.
RecordingGame ScenarioRun::Renew(RecordingGame told) {
    // The size and the recording have to be taken out before the reset destroys the session that
    // holds them.
    const float w = host().GetScreenWidth(), h = host().GetScreenHeight();
    RecordingGame old = std::move(session_->recording);
    session_.reset(); // one host registered at a time
    session_ = std::make_unique<Session>();
    session_->host.SetScreenSize(w, h);
    session_->recording = std::move(told);
    recorder_ = std::make_unique<Recorder>(session_->recording);
    session_->host.SetGame(recorder_.get());
    Watch();
    // These describe the old host: the fresh one has registered nothing and no touch is down on
    // it. The painter and the game behind must likewise be given anew.
    registered = pressed = false;
    painter = nullptr;
    return old;
}

// Runs the steps again with failures, notes, host warnings and the after_step hook silenced. It
// stops at the first exception and returns false. An expectation that does not hold throws
// nothing, so it does not make the result false.
bool ScenarioRun::Replay(const std::vector<Step>& steps) {
    replaying_ = true;
    bool carried = true;
    try {
        for (const Step& step : steps) step(*this);
    } catch (const std::exception&) {
        carried = false;
    } catch (const LineError&) {
        carried = false;
    }
    // Reached after both kinds of exception too; left set, it would silence the rest of the file.
    replaying_ = false;
    return carried;
}

// Calls the hook after every tick, so a line that ticks several times shows its steps in between
// and not just its end.
void ScenarioRun::Tick(float seconds) {
    host().Tick(seconds);
    if (after_step && !replaying_) after_step(*this);
}

ScenarioRun::~ScenarioRun() {
    // The host goes first, while the games it points at still exist.
    session_.reset();
}

// The game is not owned; null takes away the one behind, and recording goes on.
void ScenarioRun::SetGame(GameListener* game) {
    recorder_->next = game;
}

// Gives a tag word its tag. A word with a definition name needs exactly one open panel of that
// definition; with panels 12 and 15 open, the message says "2: 12 15" was found.
std::optional<int> ScenarioRun::TagOf(const TagWord& word, bool expectation) {
    if (word.definition.empty()) return word.tag;
    std::vector<int> tags;
    for (const Panel* panel : host().Panels())
        if (word.definition == host().DefinitionName(*panel)) tags.push_back(panel->tag);
    if (tags.size() == 1) return tags[0];
    std::string found = "none";
    if (!tags.empty()) {
        found = std::to_string(tags.size()) + ":";
        for (int tag : tags) found += " " + std::to_string(tag);
    }
    const std::string want = "one opened panel of " + word.definition;
    // Error throws, so an acting line stops the file here. An expectation is counted as failed
    // instead, and the empty result tells the caller that there is no panel to look at.
    if (!expectation) Error(word.definition, "expected " + want + ", found " + found);
    Fail(want, found);
    return std::nullopt;
}

// Counts and reports a failed expectation without throwing, so the lines after it still run.
void ScenarioRun::Fail(const std::string& expected, const std::string& found) {
    if (replaying_) return;
    ++failures_;
    if (colour) err_ << "\x1b[31m";
    err_ << file_ << ":" << line_ << ": expected " << expected << " found " << found;
    err_ << (colour ? "\x1b[0m\n" : "\n");
}

void ScenarioRun::Note(const std::string& message) {
    if (replaying_) return;
    out_ << file_ << ":" << line_ << ": " << message << "\n";
}

// Does not return. While a file runs, RunText catches this, prints the word and the message with
// the line number, and ends the file with status 2.
void ScenarioRun::Error(std::string word, std::string message) {
    throw LineError{std::move(word), std::move(message)};
}

std::string NameBelow(const Args& a, size_t i, const char* where) {
    const std::string text = a.Text(i, "FILE.png");
    // Normalised first, so "a/../b.png" is accepted as "b.png", while "../b.png" keeps its ".."
    // and is refused. "a/.." becomes "." and "a/" has no file name, so neither names a file.
    const fs::path name = fs::path(text).lexically_normal();
    bool inside = !text.empty() && !name.has_root_path() && name.has_filename() && name.filename() != ".";
    for (const fs::path& part : name) inside = inside && part != "..";
    if (!inside)
        a.Fail(i,
               std::string("FILE.png must lie below ") + where + ": a relative path that does not leave it");
    return name.string();
}

namespace {

// base / name, with the folders of `name` created below `base` one at a time. A folder on the way that is a
// symbolic link would lead the write out of `base`, so it is refused, as is one that is not a folder; `base`
// itself may be a link, the user's choice.
std::string PathBelow(ScenarioRun& run, const fs::path& base, const fs::path& name, const char* command) {
    // `name` must already be relative and free of "..", as NameBelow makes sure; here only the
    // folders on the way are checked, not the file at the end.
    std::error_code ec;
    // create_directories also returns false when the folder exists, so only the error code tells a
    // failure. An empty base is the current folder and needs no making.
    if (!base.empty() && !fs::create_directories(base, ec) && ec) {
        std::string why = ec.message();
        // The system's message is put inside a sentence, so its first letter is made small.
        if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
        run.Error(command, "the folder " + base.string() + " cannot be made (" + why + ")");
    }
    fs::path at = base;
    // For "a/b/c.png" this visits base/a and then base/a/b, each checked before the next is made
    // below it.
    for (const fs::path& part : name.parent_path()) {
        at /= part;
        // symlink_status looks at the link itself; the plain status would follow it and show the
        // folder it leads to.
        const fs::file_status status = fs::symlink_status(at, ec);
        if (fs::is_symlink(status))
            run.Error(command, at.string() + " is a symbolic link: a scenario writes only below its folder");
        // The status dates from before the creation, so a folder just made counts as missing in
        // the next test too and passes both.
        if (!fs::exists(status) && !fs::create_directory(at, ec) && ec)
            run.Error(command, "cannot create the folder " + at.string() + ": " + ec.message());
        else if (fs::exists(status) && !fs::is_directory(status))
            run.Error(command, at.string() + " is not a folder");
    }
    return (base / name).string();
}

} // namespace

std::string ScenarioRun::ShotPath(const std::string& name, const char* command) {
    return PathBelow(*this, shots_dir_, name, command);
}

std::string ScenarioRun::SourcePath(const std::string& name, const char* command) {
    // Relative to the folder of the scenario file, so references do not depend on where the run
    // was started. A file without a folder gives an empty base.
    return PathBelow(*this, fs::path(file_).parent_path(), name, command);
}

std::string ScenarioRun::ArtifactPath(const std::string& name, const char* command) {
    // The scenario's own folder and stem are put in between, so files using the same picture name
    // do not overwrite each other: "tests/ui/shop.scenario" with "buy.png" gives ui/shop/buy.png
    // below the artifacts folder.
    const fs::path file = fs::path(file_).lexically_normal();
    fs::path folder = file.parent_path().filename(), stem = file.stem();
    // A "." adds nothing and a ".." would lead out of the artifacts folder, so both are dropped.
    if (folder == "." || folder == "..") folder.clear();
    if (stem.empty() || stem == "." || stem == "..") stem = "scenario";
    const fs::path below = folder / stem;
    return PathBelow(*this,
                     artifacts_dir_.empty() ? fs::path(shots_dir_) / "artifacts" : fs::path(artifacts_dir_),
                     below / name, command);
}

// ---------------------------------------------------------------------------------------------------------
// The built-in language

namespace {

void AddNotBuilt(CommandTable& table, const char* name, const char* what) {
    table.Add(name, steps::Acting([name, what](const Args&) -> Step {
                  throw LineError{name, std::string(what) + " is not built yet"};
              }));
}

} // namespace

void AddBuiltinCommands(CommandTable& table) {
    steps::AddSetUp(table);
    steps::AddActing(table);
    steps::AddTouch(table);
    steps::AddStackExpectations(table);
    steps::AddElementExpectations(table);
    steps::AddGameExpectations(table);
    steps::AddOutput(table);
    AddNotBuilt(table, "game demo", "the stand-in game");
    AddNotBuilt(table, "scene start", "the recording scene object");
    AddNotBuilt(table, "scene resume", "the recording scene object");
    table.Add("expect scene", steps::Expectation([](const Args&) -> Step {
                  throw LineError{"expect scene", "the recording scene object is not built yet"};
              }));
}

// ---------------------------------------------------------------------------------------------------------
// The runner

ScenarioRunner::ScenarioRunner(std::ostream& out, std::ostream& err, std::string shots_dir)
    : out_(out), err_(err), shots_dir_(std::move(shots_dir)) {}

void ScenarioRunner::AddCommands(Installer installer) {
    // Only stored here. Installers run once for each file, in the order added, when Commands
    // builds its table.
    installers_.push_back(std::move(installer));
}

// The table is built per run because installers are given the run their commands work on. The
// built-in commands come first, so an installer can replace one by adding the same name.
CommandTable ScenarioRunner::Commands(ScenarioRun& run) const {
    CommandTable table;
    AddBuiltinCommands(table);
    for (const Installer& install : installers_) install(table, run);
    return table;
}

ScenarioRunner::Result ScenarioRunner::RunFile(const std::string& path) {
    // As the data files are read: a plain file of a bounded size, never a device or a pipe that might not
    // end.
    std::string error;
    // A file that cannot be read is an error of that file only: it gives status 2 and the runner
    // can go on to the next.
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        err_ << error << "\n";
        return {2, 0};
    }
    return RunText(*text, path);
}

// Runs a text in two passes: every line is read into a Step, then the steps run in order. The
// result is status 0, 1 when expectations failed, or 2 when the text was not understood or the run
// broke off.
ScenarioRunner::Result ScenarioRunner::RunText(std::string_view text, const std::string& name) {
    // Each text gets its own run with its own session, so nothing carries over from one file to
    // the next.
    ScenarioRun run(name, shots_dir_, out_, err_);
    run.references = references;
    run.colour = colour_err;
    run.set_artifacts_dir(artifacts);
    run.strict = strict;
    std::string error;
    if (!run.session().LoadData(&error)) {
        err_ << name << ": cannot load the data: " << error << "\n";
        return {2, 0};
    }
    const CommandTable table = Commands(run);

    // Read every line first, so that a line that cannot be understood stops the file before anything runs.
    struct Line {
        int number;
        Step step;
        bool acts;
    };
    std::vector<Line> lines;
    bool understood = true;
    int number = 0;
    // The comparison includes the end, so a text ending in a line break gives one last empty line,
    // which holds no words and is skipped. An empty text likewise reaches the "holds no command"
    // message.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so the numbers in messages match those of the file.
        ++number;
        try {
            // Length and encoding are checked before the line is split, so the reading of words
            // sees only bounded UTF-8. The column named is the first one too many.
            if (line.size() > kMaxDataLine)
                throw LineError{"column " + std::to_string(kMaxDataLine + 1),
                                "line longer than " + std::to_string(kMaxDataLine) + " bytes"};
            if (!ValidUtf8(line)) throw LineError{"line", "not UTF-8"};
            std::vector<Word> words = SplitLine(line);
            if (words.empty()) continue;
            size_t used = 0;
            const Command* command = table.Find(words, &used);
            if (!command) throw table.Unknown(words);
            std::string name = words[0].text + (used == 2 ? " " + words[1].text : "");
            // The command's own one or two words are cut off, so the arguments count from 0 for
            // either kind of command.
            Args args(std::move(name), std::vector<Word>(words.begin() + long(used), words.end()));
            lines.push_back({number, command->read(args), command->acts});
        } catch (const LineError& e) {
            err_ << name << ":" << number << ": \"" << e.word << "\": " << e.message << "\n";
            // The loop goes on after a bad line, so one run names all the lines that cannot be
            // understood.
            understood = false;
        }
    }
    if (!understood) return {2, 0};
    if (lines.empty()) {
        err_ << name << ": holds no command\n";
        return {2, 0};
    }

    for (const Line& line : lines) {
        // Set before the step runs, since failures, notes and host warnings take their line number
        // from it.
        run.set_line(line.number);
        // Looked at between lines, so a step under way is finished first. The failures counted so
        // far are kept in the result.
        if (StopSignal()) {
            err_ << name << ":" << line.number << ": interrupted\n";
            return {2, run.failures()};
        }
        const size_t events_before = run.recording().events.size();
        try {
            line.step(run);
            // The hook also gets one call after each acting line, so a line without ticks is seen
            // as well.
            if (line.acts && run.after_step) run.after_step(run);
        } catch (const LineError& e) {
            err_ << name << ":" << line.number << ": \"" << e.word << "\": " << e.message << "\n";
            return {2, run.failures()};
        } catch (const std::exception& e) {
            err_ << name << ":" << line.number << ": " << e.what() << "\n";
            return {2, run.failures()};
        }
        // Only acting lines move the event window, so several expectations in a row look at the
        // same events. With 4 events recorded before a line that causes 2 more, the window runs
        // from 4 up to but not including 6.
        if (line.acts) {
            run.events_begin = events_before;
            run.events_end = run.recording().events.size();
            // The log of acting steps that can be replayed later. A step that sets `unlogged`
            // stays out of it, and the flag is cleared at once so that it holds for that line
            // only.
            if (!run.unlogged) run.input.push_back(line.step);
            run.unlogged = false;
        }
    }
    // Failed expectations alone give status 1; errors have already returned 2 above.
    return {run.failures() ? 1 : 0, run.failures()};
}

} // namespace reef::app
