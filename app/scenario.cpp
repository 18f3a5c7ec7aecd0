/*
 * Runs a scenario text against a fresh host and reports each mismatch with its file and line.
 * RunText first turns every line into words, finds its command in the table and has the command
 * check its arguments and return a step; only when the whole text is understood do the steps run,
 * in order, on one ScenarioRun. That object carries what one line leaves for later ones: the held
 * press, and the ranges of events, world touches and sounds that expectations look at. A failed
 * expectation is counted and the run goes on; a LineError, thrown while reading or running, makes
 * the status 2.
 */
#include "app/scenario.h"

#include "app/cli.h"
#include "app/commands.h"
#include "app/layout.h"
#include "app/listing.h"
#include "app/read_word.h"
#include "host/text_file.h"
#include "render/render.h"
#include "ui/bind_ui_files.h"
#include "ui/g_inven.h"
#include "ui/g_shop.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace reef::app {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------------------
// Words and arguments

std::vector<Word> SplitLine(std::string_view line) {
    // A carriage return counts as a blank, so files with CRLF line ends read the same. Outside
    // quotes a # starts a comment even inside a word: `tap#x` is the word tap. A quote opens a
    // text only at the start of a word, so a"b is one word of three characters.
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Word word;
        if (c == '"') {
            // The flag is kept because a quoted word is never taken as a number, a constant, a
            // command name or the placeholder "-". An empty pair of quotes is a word too, with an
            // empty text.
            word.quoted = true;
            const size_t start = i++;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word.text += line[i++];
                }
            }
            if (!closed) throw LineError{std::string(line.substr(start)), "the quote is not closed"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// The whole word must be the number, in the same notation whatever the locale. from_chars takes no
// leading plus and no blanks, so "+5" and "1.5x" give nothing, and neither does 1e39, which is
// past a float's range. It does take "inf" and "nan", which Number refuses.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// "1.5" stops at the point and 4294967296 overflows; both give nothing here, and Int tells them
// apart for its message.
std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The constant names close to a word that looks like one.
std::string Suggestion(const Word& w) {
    // The cast matters: where char is signed, a byte above 127 would be a negative number, which
    // isalpha must not be given.
    if (w.quoted || w.text.empty() || !std::isalpha(static_cast<unsigned char>(w.text[0]))) return {};
    return SuggestConstant(w.text);
}

} // namespace

bool Args::Has(size_t i) const {
    // An unquoted - holds the place of an optional argument that is left out, so that a later one
    // can be given: in `push TAG_SHOP - 7` INIT takes its default and VALUE is 7.
    return i < words_.size() && !(words_[i].text == "-" && !words_[i].quoted);
}

const Word& Args::At(size_t i, std::string_view what) const {
    // A missing argument has no word to quote in the message, so the command's name stands in its
    // place. The placeholder "-" is a word like others here: only Has treats it as left out.
    if (i >= words_.size()) throw LineError{command_, std::string(what) + " is missing"};
    return words_[i];
}

void Args::Fail(size_t i, std::string message) const {
    // This throws in every case, which is why Number, Int and Bool can end with it and return
    // nothing there.
    throw LineError{i < words_.size() ? words_[i].text : command_, std::move(message)};
}

void Args::FailChoice(size_t i, std::string message, std::initializer_list<std::string_view> choices) const {
    const std::vector<std::string_view> names(choices);
    // A suggestion needs a word to compare with, and past the end of the line there is none.
    Fail(i, message + (i < words_.size() ? cli::DidYouMean(words_[i].text, names) : ""));
}

// Tries the forms in turn: a float, a constant name, then a double for a number whose size no
// float holds. 1e39 gets as far as the double and is refused as too large; 1e-50 gets there too
// and comes back as 0, the nearest float. A quoted word skips all of this and is refused.
float Args::Number(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted) {
        if (auto value = ParseFloat(w.text)) {
            if (!std::isfinite(*value)) Fail(i, std::string(what) + " must be a finite number");
            return *value;
        }
        if (auto constant = LookupConstant(w.text)) return float(*constant);
        // A number all the same, of a size no float holds.
        double wide = 0;
        auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), wide);
        if (ec == std::errc() && end == w.text.data() + w.text.size()) {
            if (std::fabs(wide) > std::numeric_limits<float>::max())
                Fail(i, std::string(what) + " is too large (at most 3.4e38)");
            return float(wide); // too small for a float: as near to 0 as it holds
        }
    }
    Fail(i, std::string(what) + " must be a number or a constant name" + Suggestion(w));
}

// Tries a whole number, then a constant name. What is left may still be a number, and the message
// says what is wrong with it: 4294967296 holds only digits, so the range is named; 1.5 holds a
// point, so it is told only to be a whole number.
int Args::Int(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted) {
        if (auto value = ParseInt(w.text)) return *value;
        if (auto constant = LookupConstant(w.text)) return *constant;
        if (ParseFloat(w.text)) {
            const bool whole = w.text.find_first_not_of("-+0123456789") == std::string::npos;
            Fail(i, std::string(what) + " must be a whole number" +
                        (whole ? " from -2147483648 to 2147483647" : ""));
        }
    }
    Fail(i, std::string(what) + " must be a whole number or a constant name" + Suggestion(w));
}

Value Args::OptInt(size_t i, std::string_view what) const {
    // A left-out argument gives no value at all, which callers can tell from a 0 that was written.
    if (!Has(i)) return std::nullopt;
    return Int(i, what);
}

bool Args::Bool(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted && w.text == "true") return true;
    if (!w.quoted && w.text == "false") return false;
    Fail(i, std::string(what) + " must be true or false");
}

bool Args::OptBool(size_t i, std::string_view what, bool absent) const {
    if (!Has(i)) return absent;
    return Bool(i, what);
}

std::string Args::Text(size_t i, std::string_view what) const {
    return At(i, what).text;
}

// Takes the one text that ends a line. In `expect text 3 7 Hello World` a second word follows an
// unquoted first, so the message shows the text as it is to be typed, "Hello World", where Done
// would only call World unexpected. It calls Done itself, so the caller need not.
std::string Args::LastText(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted && words_.size() > i + 1)
        Fail(i + 1, "a text that holds blanks is written in quotes: \"" + Rest(i) + "\"");
    Done(i + 1);
    return w.text;
}

std::vector<int> Args::IntsFrom(size_t i, std::string_view what) const {
    // Reads to the end of the line, so no Done is needed after it. With nothing left the list is
    // empty, which `expect stack` and `expect sounds` take to mean none.
    std::vector<int> values;
    for (; i < words_.size(); ++i) values.push_back(Int(i, what));
    return values;
}

// The words are joined by single blanks, however many stood between them; quotes and comments are
// gone by then.
std::string Args::Rest(size_t i) const {
    std::string text;
    for (; i < words_.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += words_[i].text;
    }
    return text;
}

void Args::Done(size_t n) const {
    // Commands call this with the most words they take, the optional ones included, so that a
    // surplus word is an error instead of being passed over in silence.
    if (words_.size() > n) Fail(n, "unexpected word");
}

namespace {

// Dresses one word as the arguments of a command named `what`, so that the command line and the
// scenarios take the same forms and word their errors alike. The exception ends here: the caller
// sees an empty optional, and may pass a null `problem` when it does not want the text. The word
// counts as unquoted.
template <class T, class Read>
std::optional<T> ReadWord(std::string_view word, std::string_view what, std::string* problem, Read read) {
    try {
        return read(Args(std::string(what), {Word{std::string(word)}}));
    } catch (const LineError& e) {
        if (problem) *problem = "\"" + e.word + "\": " + e.message;
        return std::nullopt;
    }
}

} // namespace

std::optional<int> ReadInt(std::string_view word, std::string_view what, std::string* problem) {
    return ReadWord<int>(word, what, problem, [what](const Args& a) { return a.Int(0, what); });
}

std::optional<float> ReadNumber(std::string_view word, std::string_view what, std::string* problem) {
    return ReadWord<float>(word, what, problem, [what](const Args& a) { return a.Number(0, what); });
}

std::optional<int> ReadViewState(std::string_view word, std::string* problem) {
    return ReadWord<int>(word, "VIEW", problem, [](const Args& a) {
        const int view = a.Int(0, "VIEW");
        // Another family's name whose value a view state happens to have (TAG_SHOP) is a mistake too.
        const std::string& name = a.At(0, "VIEW").text;
        // A plain number is no constant's name, so it has to pass only the second test:
        // ConstantName must find a name for its value in the GS_VIEW_ family.
        const bool other_name = LookupConstant(name) && !name.starts_with("GS_VIEW_");
        if (other_name || !ConstantName(view, "GS_VIEW_").starts_with("GS_VIEW_"))
            a.Fail(0, "VIEW must be one of the GS_VIEW_ states (reefui names views lists them)");
        return view;
    });
}

// ---------------------------------------------------------------------------------------------------------
// The command table

void CommandTable::Add(std::string name, Command command) {
    // A later Add under the same name replaces the earlier command, which lets an installer put
    // its own in place of a built-in one.
    commands_[std::move(name)] = std::move(command);
}

// The two-word name is tried first, so `expect top` is found before a command called `expect`
// alone could take `top` as its argument. `used` tells the caller how many words to drop before
// the arguments, and is left untouched when nothing is found. A quoted first word names no
// command.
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
    // A first word is compared only with the last one kept, so repeats are dropped when names that
    // share it follow one another. The views point into the table's keys, which must stay
    // unchanged until the message is made.
    for (const auto& [name, command] : commands_) {
        const size_t blank = name.find(' ');
        const std::string_view first = std::string_view(name).substr(0, blank);
        if (firsts.empty() || firsts.back() != first) firsts.push_back(first);
        if (blank != std::string::npos && words.size() >= 2 && first == words[0].text)
            seconds.push_back(std::string_view(name).substr(blank + 1));
    }
    // The second word is blamed only when the first one begins some two-word command and is not a
    // command by itself.
    if (!seconds.empty() && !commands_.contains(words[0].text))
        return {words[1].text, (words[0].text == "expect" ? "unknown expectation" : "unknown command") +
                                   cli::DidYouMean(words[1].text, seconds)};
    return {words[0].text, "unknown command" + cli::DidYouMean(words[0].text, firsts)};
}

// ---------------------------------------------------------------------------------------------------------
// One file's run

// Records every call into the session's RecordingGame, then hands it to the game behind, if any. Every
// GameListener call must pass through here, or the game behind would never hear it.
class ScenarioRun::Recorder : public GameListener {
  public:
    explicit Recorder(RecordingGame& recording) : recording_(recording) {}
    void ChangeListenerState(int state, bool init, Value value) override {
        // The call is recorded before the game behind hears it, so if the game answers with calls
        // of its own, those are recorded after the one that caused them.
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
    // Not owned; null while no game stands behind the recording.
    GameListener* next = nullptr;

  private:
    RecordingGame& recording_;
};

ScenarioRun::ScenarioRun(std::string file, std::string shots_dir, std::ostream& out, std::ostream& err)
    : session_(std::make_unique<Session>()), file_(std::move(file)), shots_dir_(std::move(shots_dir)),
      out_(out), err_(err) {
    // The host is given the recorder and not the recording itself, so that SetGame can put a game
    // behind it later without touching the host. The recording belongs to the session; the
    // recorder only refers to it.
    recorder_ = std::make_unique<Recorder>(session_->recording);
    session_->host.SetGame(recorder_.get());
    // The host's word on bad data or a bad call from the game (an unknown definition, a tag out of range)
    // is worth seeing beside the line that caused it; it fails nothing.
    session_->host.on_warning = [this](const std::string& message) {
        // line_ is read when the warning comes, so the message carries the line of the step that
        // is running. The callback holds `this`, so the run must stay at its address.
        err_ << file_ << ":" << line_ << ": host: " << message << "\n";
    };
}

ScenarioRun::~ScenarioRun() {
    // The host goes first, while the games it points at still exist.
    session_.reset();
}

void ScenarioRun::SetGame(GameListener* game) {
    // Only the pointer is kept, so the game must live as long as calls can reach it; null takes it
    // away again.
    recorder_->next = game;
}

void ScenarioRun::Fail(const std::string& expected, const std::string& found) {
    // Counts the mismatch and returns, so the run goes on with the next line; Error, by contrast,
    // throws and ends the file. The colour is reset before the newline.
    ++failures_;
    if (colour) err_ << "\x1b[31m";
    err_ << file_ << ":" << line_ << ": expected " << expected << " found " << found;
    err_ << (colour ? "\x1b[0m\n" : "\n");
}

void ScenarioRun::Note(const std::string& message) {
    out_ << file_ << ":" << line_ << ": " << message << "\n";
}

void ScenarioRun::Error(std::string word, std::string message) {
    throw LineError{std::move(word), std::move(message)};
}

// The built-in commands call this while a line is read, so a bad name stops the file before
// anything is drawn. lexically_normal works on the text alone: a/../b.png becomes b.png and
// passes, while ../b.png keeps its .. and fails, as do /b.png, a/ with no file name, and an empty
// text. Links on the disk are left to PathBelow.
std::string NameBelow(const Args& a, size_t i, const char* where) {
    const std::string text = a.Text(i, "FILE.png");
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
    // For the base shots and the name a/b/c.png it looks at shots/a and shots/a/b, then answers
    // shots/a/b/c.png; the file itself is not looked at. An empty base is the current folder and
    // needs no creating. A base that cannot be created is not reported here but by the next
    // operation that needs it.
    std::error_code ec;
    if (!base.empty()) fs::create_directories(base, ec);
    fs::path at = base;
    for (const fs::path& part : name.parent_path()) {
        at /= part;
        // symlink_status describes the link itself; fs::status would follow it, and the test below
        // could never see one.
        const fs::file_status status = fs::symlink_status(at, ec);
        if (fs::is_symlink(status))
            run.Error(command, at.string() + " is a symbolic link: a scenario writes only below its folder");
        // ec is asked as well, because create_directory also answers false, without an error, when
        // the folder has appeared in the meantime.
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
    // A scenario named without a folder gives an empty base, so its pictures lie in the current
    // folder.
    return PathBelow(*this, fs::path(file_).parent_path(), name, command);
}

// ---------------------------------------------------------------------------------------------------------
// Built-in commands

void DragBetween(UIHost& host, Vec2 a, Vec2 b, float ms) {
    // Time passes before each move, in equal steps of at most 16 ms. 200 ms makes ceil(12.5) = 13
    // steps of about 15.4 ms; 0 ms still makes one step, a tick of no length and a move straight
    // to b. The touch is complete, from Down at a to Up at b, so none may be held before it.
    host.Touch(TouchPhase::Down, a);
    const int steps = std::max(1, int(std::ceil(ms / 16.0f)));
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        host.Tick(ms / 1000.0f / float(steps));
        host.Touch(TouchPhase::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    host.Touch(TouchPhase::Up, b);
}

namespace {

std::string TagName(int tag) {
    return ConstantName(tag, "TAG_");
}
const char* BoolName(bool b) {
    return b ? "true" : "false";
}

// An empty list needs a word of its own, or the message would end in nothing; `prefix` picks the
// family the numbers are named from.
std::string Join(const std::vector<int>& values, std::string_view prefix, const char* empty = "(none)") {
    if (values.empty()) return empty;
    std::string text;
    for (int v : values) {
        if (!text.empty()) text += ' ';
        text += ConstantName(v, prefix);
    }
    return text;
}

// "-" is also how a scenario writes a value that is left out.
std::string ValueName(Value value) {
    return value ? std::to_string(*value) : "-";
}

// An element named by a line: TAG ID.
struct Target {
    int tag = 0;
    int id = 0;
    std::string Name() const { return TagName(tag) + " " + std::to_string(id); }
};

Target ReadTarget(const Args& a, size_t i = 0) {
    return {a.Int(i, "TAG"), a.Int(i + 1, "ID")};
}

// Why SearchUI found nothing, in the words of a failed expectation.
std::string Missing(ScenarioRun& run, Target t) {
    if (!run.host().FindPanel(t.tag)) return "no panel open under " + TagName(t.tag);
    return "no element " + std::to_string(t.id) + " in " + TagName(t.tag);
}

// SearchUI can answer null or an element that is_null, and both mean not found. The failure is
// counted here, so a caller that gets null just stops; failing again would report one mistake
// twice.
Element* Resolve(ScenarioRun& run, Target t, const std::string& expected) {
    Element* e = run.host().SearchUI(t.tag, t.id);
    if (e && !e->is_null()) return e;
    run.Fail(expected, Missing(run, t));
    return nullptr;
}

using ElementCheck = std::function<void(ScenarioRun&, Element&, const std::string& expected)>;

// A step that finds the element and checks it; a missing element fails the expectation.
Step OnElement(Target t, std::string expected, ElementCheck check) {
    // The step keeps copies of all it needs, because the arguments are gone by the time it runs.
    // The target's name is put before `expected` once, here, so that a check can pass it to Fail
    // as it is, for instance as TAG_SHOP 3 visible true.
    return [t, expected = t.Name() + " " + expected, check](ScenarioRun& run) {
        if (Element* e = Resolve(run, t, expected)) check(run, *e, expected);
    };
}

// The true marks a command that acts: after it, RunText moves the range of events that `expect
// event` looks at. After a Passive command the range stays, so several expectations can follow one
// action.
Command Acting(std::function<Step(const Args&)> read) {
    return {std::move(read), true};
}
Command Passive(std::function<Step(const Args&)> read) {
    return {std::move(read), false};
}

// Commands that run the registry's or a panel's code reach the host through the reference that
// RegistUIFiles stores, so they cannot come before it.
void NeedRegist(ScenarioRun& run, const std::string& command) {
    if (!run.registered) run.Error(command, command + " needs regist (or boot) before it");
}

// --- Setting up ------------------------------------------------------------------------------------------

void AddSetUp(CommandTable& table) {
    table.Add("screen", Acting([](const Args& a) -> Step {
                  const float w = a.Number(0, "W"), h = a.Number(1, "H");
                  a.Done(2);
                  // Number lets only finite values through, so nan cannot slip past these
                  // comparisons.
                  if (w <= 0) a.Fail(0, "W must be above 0");
                  if (h <= 0) a.Fail(1, "H must be above 0");
                  // Shots draw a point as a pixel, so the screen must fit in the largest image.
                  const std::string most = std::to_string(render::kMaxImageSide);
                  if (w > render::kMaxImageSide)
                      a.Fail(0, "W must be at most " + most + " (pixels in a shot)");
                  if (h > render::kMaxImageSide)
                      a.Fail(1, "H must be at most " + most + " (pixels in a shot)");
                  return [w, h](ScenarioRun& run) {
                      if (run.registered) run.Error("screen", "screen comes before regist");
                      run.host().SetScreenSize(w, h);
                  };
              }));
    table.Add("language", Acting([](const Args& a) -> Step {
                  const int n = a.Int(0, "N");
                  a.Done(1);
                  return [n](ScenarioRun& run) {
                      if (!run.host().Panels().empty())
                          run.Error("language", "language comes before any panel is opened");
                      run.host().SetLanguage(n);
                  };
              }));
    table.Add("regist", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      run.session().Regist();
                      run.registered = true;
                  };
              }));
    table.Add("hook", Acting([](const Args& a) -> Step {
                  const std::string which = a.Text(0, "logo, title or game");
                  a.Done(1);
                  // The hook is chosen while the line is read, so a misspelt name stops the file
                  // before anything runs. Null means that no name matched; FailChoice then throws,
                  // so the step never holds a null pointer.
                  void (*hook)() = which == "logo"    ? OpenPanel_Logo
                                   : which == "title" ? OpenPanel_Title
                                   : which == "game"  ? OpenPanel_Game
                                                      : nullptr;
                  if (!hook) a.FailChoice(0, "hook takes logo, title or game", {"logo", "title", "game"});
                  return [hook](ScenarioRun& run) {
                      NeedRegist(run, "hook");
                      hook();
                  };
              }));
    table.Add("boot", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      run.session().Boot();
                      // Booting counts as regist: later commands pass NeedRegist, and a later
                      // `screen` is an error.
                      run.registered = true;
                  };
              }));
}

// --- Acting as the host and the game ---------------------------------------------------------------------

// The routines the game calls on a panel, run in that panel's context.
struct Routine {
    std::string_view name;
    std::string_view definition;
    int tag; // the registry's tag, used when the definition is not open
    // Takes the C and T of the `call` line, in this order.
    void (*run)(int, int);
};
// A new routine needs an entry here and its name in the two lists of `call`'s message, which are
// written out by hand.
constexpr Routine kRoutines[] = {
    {"g_shop_move_category", "g_shop", TAG_SHOP, g_shop_move_category},
    {"g_inven_move_category", "g_inven", TAG_INVEN, g_inven_move_category},
};

void AddActing(CommandTable& table) {
    table.Add("open", Acting([](const Args& a) -> Step {
                  const std::string name = a.Text(0, "NAME");
                  const int tag = a.Int(1, "TAG");
                  a.Done(2);
                  return [name, tag](ScenarioRun& run) {
                      NeedRegist(run, "open");
                      run.host().OpenUIPanel(name, tag);
                  };
              }));
    table.Add("push", Acting([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  const bool init = a.OptBool(1, "INIT", false);
                  const Value value = a.OptInt(2, "VALUE");
                  a.Done(3);
                  return [=](ScenarioRun& run) { run.host().PushPanel(tag, init, value); };
              }));
    table.Add("pop", Acting([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  a.Done(1);
                  return [tag](ScenarioRun& run) { run.host().PopPanel(tag); };
              }));
    table.Add("raise", Acting([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  a.Done(1);
                  return [tag](ScenarioRun& run) { run.host().MoveToTopPanel(tag); };
              }));
    table.Add("state", Acting([](const Args& a) -> Step {
                  const int state = a.Int(0, "STATE");
                  const bool init = a.Bool(1, "INIT");
                  const Value value = a.OptInt(2, "VALUE");
                  a.Done(3);
                  return [=](ScenarioRun& run) {
                      NeedRegist(run, "state");
                      run.host().ChangeUIState(state, init, value);
                  };
              }));
    table.Add("prestate", Acting([](const Args& a) -> Step {
                  const bool init = a.Bool(0, "INIT");
                  a.Done(1);
                  return [init](ScenarioRun& run) {
                      NeedRegist(run, "prestate");
                      run.host().ChangePreUIState(init);
                  };
              }));
    table.Add("call", Acting([](const Args& a) -> Step {
                  const std::string name = a.Text(0, "ROUTINE");
                  const Routine* routine = nullptr;
                  for (const Routine& r : kRoutines)
                      if (r.name == name) routine = &r;
                  if (!routine)
                      a.FailChoice(0, "unknown routine (g_shop_move_category or g_inven_move_category)",
                                   {"g_shop_move_category", "g_inven_move_category"});
                  const int c = a.Int(1, "C"), t = a.Int(2, "T");
                  a.Done(3);
                  return [routine, c, t](ScenarioRun& run) {
                      NeedRegist(run, "call");
                      UIHost& host = run.host();
                      // Looked up when the step runs, since the tag depends on what the lines
                      // before it have opened. The pointer to the routine stays good because the
                      // table of routines is static.
                      int tag = host.TagOfDefinition(routine->definition);
                      if (!tag) tag = routine->tag;
                      host.RunInContext(tag, [routine, c, t] { routine->run(c, t); });
                  };
              }));
    table.Add("event", Acting([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  UIEvent evt;
                  evt.type = a.Int(1, "TYPE");
                  evt.id = a.Int(2, "ID");
                  evt.data = a.OptInt(3, "DATA").value_or(0);
                  a.Done(4);
                  return [tag, evt](ScenarioRun& run) { run.host().RaiseEvent(tag, evt); };
              }));
    table.Add("set", Acting([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const std::string what = a.Text(2, "visible, text or number");
                  // For a text this check comes before Done, so that `set 3 7 text Hello World` is
                  // told to use quotes; Done alone would call World an unexpected word.
                  if (what == "text") a.LastText(3, "TEXT");
                  a.Done(4);
                  // The game writes through the agreed id; a write that finds no element is a mistake in
                  // the scenario, so it fails rather than vanishing.
                  auto write = [t](std::function<void(Element&)> apply) -> Step {
                      // The element is looked up when the step runs and not when the line is read,
                      // as its panel may be opened by a line in between. `apply` is called only
                      // when it was found.
                      return [t, apply](ScenarioRun& run) {
                          if (Element* e = Resolve(run, t, t.Name() + " to write into")) apply(*e);
                      };
                  };
                  if (what == "visible") {
                      const bool visible = a.Bool(3, "BOOL");
                      return write([visible](Element& e) { e.SetVisible(visible); });
                  }
                  if (what == "text") {
                      std::string text = a.Text(3, "TEXT");
                      return write([text](Element& e) { e.SetText(text); });
                  }
                  if (what == "number") {
                      const int number = a.Int(3, "N");
                      return write([number](Element& e) { e.SetNumber(number); });
                  }
                  a.FailChoice(2, "set takes visible, text or number", {"visible", "text", "number"});
              }));
}

// --- Touch and time --------------------------------------------------------------------------------------

// A duration in milliseconds: not negative, and at most an hour of the host's clock, so that a typo cannot
// keep the run ticking for days.
float ReadMs(const Args& a, size_t i, float absent) {
    if (!a.Has(i)) return absent;
    const float ms = a.Number(i, "MS");
    if (ms < 0) a.Fail(i, "MS must not be negative");
    // An hour is 225000 ticks of 16 ms.
    if (ms > 3600000) a.Fail(i, "MS must be at most 3600000 (an hour)");
    return ms;
}

} // namespace

// Splits the time into frames of 16 ms with the rest last: 40 ms is 16, 16 and 8. A time of 0 or
// less ticks not at all. `after_tick` may be empty; otherwise it is called after each tick, so
// that the caller can look at every frame.
void TickFor(UIHost& host, float ms, const std::function<void()>& after_tick) {
    while (ms > 0) {
        const float step = std::min(ms, 16.0f);
        host.Tick(step / 1000.0f);
        if (after_tick) after_tick();
        ms -= step;
    }
}

// For a touch that is already down: it sends moves only, no Down and no Up. Over 40 ms from x = 0
// to x = 100 the ticks are 16, 16 and 8 ms and the moves go to 40, 80 and 100. With no time to
// pass there is one move and no tick.
void MoveOver(UIHost& host, Vec2 from, Vec2 to, float ms, const std::function<void()>& after_tick) {
    if (ms <= 0) {
        host.Touch(TouchPhase::Move, to);
        return;
    }
    for (float gone = 0; gone < ms;) {
        const float step = std::min(ms - gone, 16.0f);
        host.Tick(step / 1000.0f);
        if (after_tick) after_tick();
        gone += step;
        const float t = gone / ms;
        // The last move takes `to` itself, so that rounding in the sums cannot leave the touch
        // beside it.
        host.Touch(TouchPhase::Move,
                   gone >= ms ? to : Vec2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
}

std::string ExactNumber(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

namespace {

// Where `tap` presses; a failed expectation when the element cannot be touched.
std::optional<Vec2> TapPointOf(ScenarioRun& run, Target t, const char* command) {
    const std::string expected = t.Name() + " to " + command;
    Element* e = Resolve(run, t, expected);
    if (!e) return std::nullopt;
    UIHost& host = run.host();
    // An element can be shown and still have no point to press, when all of it lies off the
    // screen, so the two cases get different messages.
    if (auto point = host.TapPoint(e)) return point;
    run.Fail(expected, host.IsShown(e) ? "no part of it on the screen" : "it is not shown");
    return std::nullopt;
}

// Runs a touch and notes which world touches it caused, for `expect world`.
template <class F> void Touching(ScenarioRun& run, F&& touch) {
    // The range is half open and each touch command sets it anew, so `expect world` answers for
    // the latest one alone. A tap that finds no element leaves it empty.
    run.world_begin = run.recording().world.size();
    touch();
    run.world_end = run.recording().world.size();
}

void AddTouch(CommandTable& table) {
    table.Add("tap", Acting([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  a.Done(2);
                  return [t](ScenarioRun& run) {
                      Touching(run, [&] {
                          if (auto p = TapPointOf(run, t, "tap")) {
                              // Down and Up come at one point with no tick between them, so no
                              // time passes for the host during a tap.
                              run.host().Touch(TouchPhase::Down, *p);
                              run.host().Touch(TouchPhase::Up, *p);
                          }
                      });
                  };
              }));
    table.Add("touch", Acting([](const Args& a) -> Step {
                  const Vec2 p{a.Number(0, "X"), a.Number(1, "Y")};
                  a.Done(2);
                  return [p](ScenarioRun& run) {
                      Touching(run, [&] {
                          run.host().Touch(TouchPhase::Down, p);
                          run.host().Touch(TouchPhase::Up, p);
                      });
                  };
              }));
    table.Add("swipe", Acting([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const Vec2 d{a.Number(2, "DX"), a.Number(3, "DY")};
                  const float ms = ReadMs(a, 4, 200);
                  a.Done(5);
                  return [t, d, ms](ScenarioRun& run) {
                      Touching(run, [&] {
                          // The drag starts where a tap would press and ends DX, DY from there,
                          // even when that lies off the screen.
                          if (auto p = TapPointOf(run, t, "swipe"))
                              DragBetween(run.host(), *p, {p->x + d.x, p->y + d.y}, ms);
                      });
                  };
              }));
    table.Add("drag", Acting([](const Args& a) -> Step {
                  const Vec2 p1{a.Number(0, "X1"), a.Number(1, "Y1")};
                  const Vec2 p2{a.Number(2, "X2"), a.Number(3, "Y2")};
                  const float ms = ReadMs(a, 4, 200);
                  a.Done(5);
                  return [p1, p2, ms](ScenarioRun& run) {
                      Touching(run, [&] { DragBetween(run.host(), p1, p2, ms); });
                  };
              }));
    table.Add("press", Acting([](const Args& a) -> Step {
                  const Vec2 p{a.Number(0, "X"), a.Number(1, "Y")};
                  a.Done(2);
                  return [p](ScenarioRun& run) {
                      if (run.pressed) run.Error("press", "a press is held already: release it first");
                      Touching(run, [&] { run.host().Touch(TouchPhase::Down, p); });
                      run.pressed = true;
                      // The point is kept because `move` starts from it and `release` lifts there:
                      // Up needs a point, and `release` takes none.
                      run.touch_at = p;
                  };
              }));
    table.Add("move", Acting([](const Args& a) -> Step {
                  const Vec2 p{a.Number(0, "X"), a.Number(1, "Y")};
                  const float ms = ReadMs(a, 2, 0);
                  a.Done(3);
                  return [p, ms](ScenarioRun& run) {
                      if (!run.pressed) run.Error("move", "move needs a press held");
                      Touching(run, [&] { MoveOver(run.host(), run.touch_at, p, ms); });
                      // Updated only after the move, which needs the old point as its start.
                      run.touch_at = p;
                  };
              }));
    table.Add("release", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      if (!run.pressed) run.Error("release", "no press is held");
                      Touching(run, [&] { run.host().Touch(TouchPhase::Up, run.touch_at); });
                      run.pressed = false;
                  };
              }));
    table.Add("tick", Acting([](const Args& a) -> Step {
                  // ReadMs would take a missing time as 0; asking for the word first makes a bare
                  // `tick` an error.
                  a.At(0, "MS");
                  const float ms = ReadMs(a, 0, 0);
                  a.Done(1);
                  return [ms](ScenarioRun& run) { TickFor(run.host(), ms); };
              }));
    table.Add("settle", Acting([](const Args& a) -> Step {
                  a.Done(0);
                  return [](ScenarioRun& run) {
                      UIHost& host = run.host();
                      // A screen that is still busy after that is left as it is, and the step does
                      // not fail.
                      for (int i = 0; i < 625 && host.Busy(); ++i) host.Tick(0.016f); // at most 10 s
                  };
              }));
}

// --- Expectations ----------------------------------------------------------------------------------------

// What an element is, when an expectation meets the wrong kind.
std::string KindOf(const Element& e) {
    return std::string(KindName(e.kind())) + " element";
}

bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// `expect action` compares these words with the one in the scenario, so they must stay the same as
// the words it accepts.
const char* ActionStateName(ActionState state) {
    switch (state) {
    case ActionState::Reset: return "reset";
    case ActionState::Running: return "running";
    case ActionState::Ended: return "ended";
    }
    return "?";
}

// At least half of the element's drawn area lies inside the screen and every slide's view area that holds
// it. An element that draws nothing of its own counts by its position.
bool OnScreen(const UIHost& host, const Element* e) {
    const Rect clip = host.ClipArea(e);
    const Rect drawn = host.DrawnArea(e);
    // Without this case an empty area would pass the test below as 0 >= 0, wherever the element
    // lies.
    if (drawn.empty()) return clip.contains(host.ScreenTransform(e).apply(Vec2{}));
    return drawn.intersected(clip).area() >= 0.5f * drawn.area();
}

Command Expectation(std::function<Step(const Args&)> read) {
    return Passive(std::move(read));
}

void AddStackExpectations(CommandTable& table) {
    table.Add("expect stack", Expectation([](const Args& a) -> Step {
                  const std::vector<int> tags = a.IntsFrom(0, "TAG");
                  return [tags](ScenarioRun& run) {
                      // Tags are listed from the bottom up with the top panel last, the one
                      // `expect top` reads. With no tags given the stack must be empty.
                      const std::vector<int>& stack = run.host().Stack();
                      if (stack != tags)
                          run.Fail("stack " + Join(tags, "TAG_", "(empty)"), Join(stack, "TAG_", "(empty)"));
                  };
              }));
    table.Add("expect top", Expectation([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  a.Done(1);
                  return [tag](ScenarioRun& run) {
                      const std::vector<int>& stack = run.host().Stack();
                      if (stack.empty() || stack.back() != tag)
                          run.Fail("top " + TagName(tag),
                                   stack.empty() ? "an empty stack" : TagName(stack.back()));
                  };
              }));
    // `want` is copied into both lambdas; a reference to it would dangle, as the loop is over long
    // before a line is read.
    for (bool want : {true, false}) {
        table.Add(want ? "expect opened" : "expect unopened", Expectation([want](const Args& a) -> Step {
                      const int tag = a.Int(0, "TAG");
                      a.Done(1);
                      return [tag, want](ScenarioRun& run) {
                          const bool opened = run.host().FindPanel(tag) != nullptr;
                          if (opened != want)
                              run.Fail(std::string(want ? "a panel" : "no panel") + " open under " +
                                           TagName(tag),
                                       opened ? "one" : "none");
                      };
                  }));
    }
    table.Add("expect endrender", Expectation([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  const int want = a.Int(1, "0 or 1");
                  a.Done(2);
                  if (want != 0 && want != 1) a.Fail(1, "endrender takes 0 or 1");
                  return [tag, want](ScenarioRun& run) {
                      // A value other than 0 in end_render counts as 1, but a failure prints the
                      // number it really holds.
                      const Panel* panel = run.host().FindPanel(tag);
                      const std::string expected = "endrender " + TagName(tag) + " " + std::to_string(want);
                      if (!panel)
                          run.Fail(expected, "no panel open under " + TagName(tag));
                      else if ((panel->end_render != 0) != (want != 0))
                          run.Fail(expected, std::to_string(panel->end_render));
                  };
              }));
}

// Element expectations whose value is one boolean: TAG ID BOOL.
void AddFlag(CommandTable& table, const char* name, std::function<bool(ScenarioRun&, Element&)> read) {
    // `name` is kept as a pointer inside the command, so it must be text that lives on, such as
    // the literals passed below. `read` gets the run as well as the element because some flags,
    // such as shown, are answered by the host.
    table.Add(std::string("expect ") + name, Expectation([name, read](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const bool want = a.Bool(2, "BOOL");
                  a.Done(3);
                  return OnElement(t, std::string(name) + " " + BoolName(want),
                                   [want, read](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const bool got = read(run, e);
                                       if (got != want) run.Fail(expected, BoolName(got));
                                   });
              }));
}

void AddElementExpectations(CommandTable& table) {
    AddFlag(table, "visible", [](ScenarioRun&, Element& e) { return e.visible(); });
    AddFlag(table, "shown", [](ScenarioRun& run, Element& e) { return run.host().IsShown(&e); });
    // An element can have its place on the screen while it is hidden, so being shown is asked
    // first and the position only after that.
    AddFlag(table, "onscreen",
            [](ScenarioRun& run, Element& e) { return run.host().IsShown(&e) && OnScreen(run.host(), &e); });
    AddFlag(table, "check", [](ScenarioRun&, Element& e) { return e.check_on(); });

    table.Add("expect found", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const bool want = a.Bool(2, "BOOL");
                  a.Done(3);
                  return [t, want](ScenarioRun& run) {
                      // This does not go through OnElement as the others here do: there a missing
                      // element fails the expectation, while here it is one of the two answers
                      // that can be asked for.
                      Element* e = run.host().SearchUI(t.tag, t.id);
                      const bool found = e && !e->is_null();
                      if (found != want) run.Fail(t.Name() + " found " + BoolName(want), BoolName(found));
                  };
              }));
    table.Add("expect scale", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const float want = a.Number(2, "S");
                  a.Done(3);
                  return OnElement(t, "scale " + FormatNumber(want, 4),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const float got = run.host().EffectiveScale(&e);
                                       // The scale may be off by 0.001: a wanted 0.5 accepts
                                       // 0.5004 and refuses 0.502.
                                       if (!Near(got, want, 0.001f)) run.Fail(expected, FormatNumber(got, 4));
                                   });
              }));
    table.Add("expect offset", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const Vec2 want{a.Number(2, "DX"), a.Number(3, "DY")};
                  a.Done(4);
                  return OnElement(t, "offset " + FormatNumber(want.x) + " " + FormatNumber(want.y),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const Vec2 got = run.host().ActionOffset(&e);
                                       // Each axis may be off by half a point: for a wanted 10,
                                       // 10.4 passes and 10.6 does not.
                                       if (!Near(got.x, want.x, 0.5f) || !Near(got.y, want.y, 0.5f))
                                           run.Fail(expected,
                                                    FormatNumber(got.x) + " " + FormatNumber(got.y));
                                   });
              }));
    table.Add("expect action", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const std::string want = a.Text(2, "reset, running or ended");
                  a.Done(3);
                  if (want != "reset" && want != "running" && want != "ended")
                      a.FailChoice(2, "action takes reset, running or ended", {"reset", "running", "ended"});
                  return OnElement(t, "action " + want,
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       // The kind is asked first, so that an element of the wrong
                                       // kind is reported as such and not by a state.
                                       if (e.kind() != ElementKind::Action)
                                           run.Fail(expected, KindOf(e));
                                       else if (ActionStateName(e.action_state()) != want)
                                           run.Fail(expected, ActionStateName(e.action_state()));
                                   });
              }));
    table.Add("expect page", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const int want = a.Int(2, "N");
                  a.Done(3);
                  return OnElement(t, "page " + std::to_string(want),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       const int got = run.host().SlidePage(&e);
                                       if (got != want) run.Fail(expected, std::to_string(got));
                                   });
              }));
    table.Add("expect tab", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const int want = a.Int(2, "N");
                  a.Done(3);
                  return OnElement(t, "tab " + std::to_string(want),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       // as gives null for an element of another kind, and the
                                       // expectation then fails with the kind that was found. Text
                                       // and number below work in the same way.
                                       if (const TabData* tabs = e.as<TabData>()) {
                                           if (tabs->selected != want)
                                               run.Fail(expected, std::to_string(tabs->selected));
                                       } else {
                                           run.Fail(expected, KindOf(e));
                                       }
                                   });
              }));
    table.Add("expect text", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const std::string want = a.LastText(2, "TEXT");
                  return OnElement(t, "text \"" + want + "\"",
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       if (const TextData* text = e.as<TextData>()) {
                                           if (text->text != want)
                                               run.Fail(expected, "\"" + text->text + "\"");
                                       } else {
                                           run.Fail(expected, KindOf(e));
                                       }
                                   });
              }));
    table.Add("expect number", Expectation([](const Args& a) -> Step {
                  const Target t = ReadTarget(a);
                  const int want = a.Int(2, "N");
                  a.Done(3);
                  return OnElement(t, "number " + std::to_string(want),
                                   [want](ScenarioRun& run, Element& e, const std::string& expected) {
                                       if (const NumberData* number = e.as<NumberData>()) {
                                           if (number->number != want)
                                               run.Fail(expected, std::to_string(number->number));
                                       } else {
                                           run.Fail(expected, KindOf(e));
                                       }
                                   });
              }));
}

std::string EventName(const RecordingGame::Dispatched& d) {
    return TagName(d.tag) + " " + ConstantName(d.evt.type, "UE_") + " " + std::to_string(d.evt.id);
}

void AddGameExpectations(CommandTable& table) {
    table.Add("expect sounds", Expectation([](const Args& a) -> Step {
                  const std::vector<int> cues = a.IntsFrom(0, "CUE");
                  return [cues](ScenarioRun& run) {
                      const std::vector<int>& sounds = run.recording().sounds;
                      // Only the cues since the last `expect sounds` are compared, in order and
                      // with repeats. With 4 4 7 recorded and two of them seen before, 7 is left.
                      // min keeps the start inside the list should the recording have become
                      // shorter.
                      const std::vector<int> since(
                          sounds.begin() + long(std::min(run.sounds_seen, sounds.size())), sounds.end());
                      // Moved on whether or not the lists match, so the sounds of a failed
                      // expectation do not count against the next one.
                      run.sounds_seen = sounds.size();
                      if (since != cues)
                          run.Fail("sounds " + Join(cues, "SOUND__Y_"), Join(since, "SOUND__Y_"));
                  };
              }));
    table.Add("expect listener", Expectation([](const Args& a) -> Step {
                  const int state = a.Int(0, "STATE");
                  const bool init = a.Bool(1, "INIT");
                  const Value value = a.OptInt(2, "VALUE");
                  a.Done(3);
                  return [=](ScenarioRun& run) {
                      const std::string expected = "listener " + ConstantName(state, "GS_VIEW_") + " " +
                                                   BoolName(init) + " " + ValueName(value);
                      const auto& listened = run.recording().listened;
                      // Only the latest call is compared; how many there were is the business of
                      // `expect listened`.
                      if (listened.empty()) return run.Fail(expected, "no call");
                      const RecordingGame::Listened& last = listened.back();
                      if (last.state != state || last.init != init || last.value != value)
                          run.Fail(expected, ConstantName(last.state, "GS_VIEW_") + " " +
                                                 BoolName(last.init) + " " + ValueName(last.value));
                  };
              }));
    table.Add("expect listened", Expectation([](const Args& a) -> Step {
                  const int want = a.Int(0, "N");
                  a.Done(1);
                  return [want](ScenarioRun& run) {
                      const size_t got = run.recording().listened.size();
                      if (got != size_t(want))
                          run.Fail(std::to_string(want) + " ChangeListenerState calls", std::to_string(got));
                  };
              }));
    table.Add("expect event", Expectation([](const Args& a) -> Step {
                  const int tag = a.Int(0, "TAG");
                  const int type = a.Int(1, "TYPE");
                  const int id = a.Int(2, "ID");
                  a.Done(3);
                  return [=](ScenarioRun& run) {
                      const auto& events = run.recording().events;
                      std::string seen;
                      // One matching event anywhere in the range of the latest acting line is
                      // enough: others beside it do no harm, and its data is not compared. When
                      // none matches, all those in the range are listed in the order they came.
                      for (size_t i = run.events_begin; i < run.events_end && i < events.size(); ++i) {
                          const auto& d = events[i];
                          if (d.tag == tag && d.evt.type == type && d.evt.id == id) return;
                          seen += (seen.empty() ? "" : ", ") + EventName(d);
                      }
                      run.Fail("event " + EventName({tag, {type, id, 0}}), seen.empty() ? "no events" : seen);
                  };
              }));
    table.Add("expect world", Expectation([](const Args& a) -> Step {
                  const bool want = a.Bool(0, "BOOL");
                  a.Done(1);
                  return [want](ScenarioRun& run) {
                      // A single world touch during the latest touch command is enough, whatever
                      // its phase.
                      const bool reached = run.world_end > run.world_begin;
                      if (reached != want)
                          run.Fail(std::string("the latest touch ") + (want ? "to reach" : "to miss") +
                                       " the world",
                                   reached ? "it reached the world" : "it did not");
                  };
              }));
}

// --- Output ----------------------------------------------------------------------------------------------

render::Image Render(ScenarioRun& run) {
    render::Image image;
    // Scale 1 makes a point a pixel, which the size limits of `screen` rely on. The painter may be
    // null when no game fills the panels.
    render::RenderScreen(run.host(), run.painter, image, 1);
    return image;
}

// Writes to a path that ShotPath or SourcePath answered; the file is replaced, never a link followed.
void WriteImage(ScenarioRun& run, const render::Image& image, const std::string& path, const char* command) {
    // A picture that cannot be written ends the file with status 2 and does not count as a failed
    // expectation.
    std::string error;
    if (!render::WritePng(image, path, &error)) run.Error(command, "cannot write " + path + ": " + error);
}

// FILE.png -> FILE.err.png
std::string ErrorImagePath(const std::string& path) {
    // stem drops only the last extension, so a/b.c.png gives a/b.c.err.png, in the same folder as
    // the reference.
    fs::path p(path);
    return (p.parent_path() / (p.stem().string() + ".err.png")).string();
}

void AddOutput(CommandTable& table) {
    table.Add("shot", Passive([](const Args& a) -> Step {
                  const std::string name = NameBelow(a, 0, "the shots folder");
                  a.Done(1);
                  return [name](ScenarioRun& run) {
                      const render::Image image = Render(run);
                      WriteImage(run, image, run.ShotPath(name, "shot"), "shot");
                  };
              }));
    table.Add(
        "compare", Passive([](const Args& a) -> Step {
            const std::string name = NameBelow(a, 0, "the scenario's folder");
            const float percent = a.Has(1) ? a.Number(1, "TOLERANCE") : 1.0f;
            a.Done(2);
            if (percent < 0 || percent > 100) a.Fail(1, "TOLERANCE is a percentage of pixels, 0 to 100");
            return [name, percent](ScenarioRun& run) {
                const render::Image actual = Render(run);
                const std::string path = run.SourcePath(name, "compare");
                const std::string err_path = ErrorImagePath(path);
                std::error_code ec;
                // Nothing is compared in this mode. The old mark-up goes too, since it shows a
                // mismatch with a reference that has been replaced; ec keeps a failed removal from
                // throwing.
                if (run.references == References::Update) {
                    WriteImage(run, actual, path, "compare");
                    fs::remove(err_path, ec);
                    run.Note("updated the reference " + path + " from the screen");
                    return;
                }
                if (!fs::exists(path, ec)) {
                    // Were it not a failure here, a reference that someone forgot to add would be
                    // written from the very screen it is meant to check, and the run would pass.
                    if (run.references == References::Required)
                        return run.Fail(
                            "a reference " + path,
                            "none (a run in CI writes no reference: write it with reefui run --update)");
                    WriteImage(run, actual, path, "compare");
                    run.Note("no reference " + path + ": wrote the screen as the reference");
                    return;
                }
                render::Image expected;
                std::string error;
                // An unreadable reference is an error and stops the file, unlike a picture that
                // differs.
                if (!render::ReadPng(path, expected, &error))
                    run.Error(name, "cannot read the reference " + path + ": " + error);
                render::Image marked;
                const render::Comparison c = render::Compare(expected, actual, 16, &marked);
                const std::string want = name + " within " + FormatNumber(percent) + "% of pixels";
                // Pictures of two sizes cannot be matched pixel by pixel, so the screen itself is
                // written out and not a marked picture.
                if (!c.same_size) {
                    WriteImage(run, actual, err_path, "compare");
                    return run.Fail(want, "a screen of " + std::to_string(actual.width) + "x" +
                                              std::to_string(actual.height) + " against a reference of " +
                                              std::to_string(expected.width) + "x" +
                                              std::to_string(expected.height) + " (see " + err_path + ")");
                }
                // Of 800 x 600 pixels 4800 are exactly 1% and still pass with the default
                // tolerance; 4801 do not. A comparison of no pixels has a share of 0, which avoids
                // a division by 0.
                const double share = c.total ? 100.0 * double(c.differing) / double(c.total) : 0;
                if (share > percent) {
                    WriteImage(run, marked, err_path, "compare");
                    return run.Fail(want, FormatNumber(float(share)) + "% (" + std::to_string(c.differing) +
                                              " of " + std::to_string(c.total) + ") differ, see " + err_path);
                }
                fs::remove(err_path, ec); // a stale mark-up from an earlier mismatch
            };
        }));
    table.Add("expect layout", Expectation([](const Args& a) -> Step {
                  if (a.Text(0, "clean") != "clean") a.Fail(0, "expected clean");
                  a.Done(1);
                  return [](ScenarioRun& run) {
                      // Layout data that cannot be loaded is an error that ends the file, not a
                      // finding.
                      LayoutData data;
                      std::string error;
                      if (!LoadLayoutData(DataDir(), data, &error)) run.Error("expect layout", error);
                      // Placeholders are findings only where a game fills the panels (`game demo`).
                      bool game_behind = run.painter != nullptr;
                      const auto found = FindLayout(run.host(), run.painter, data, game_behind);
                      if (found.empty()) return;
                      // All findings go into one failure, so the count rises by one however many
                      // there are; each stands on a line of its own.
                      std::string all =
                          std::to_string(found.size()) + " finding" + (found.size() > 1 ? "s" : "");
                      for (const render::LayoutFinding& f : found)
                          all += "\n  " + DescribeFinding(run.host(), f);
                      run.Fail("layout clean", all);
                  };
              }));
    table.Add("dump", Passive([](const Args& a) -> Step {
                  const Value tag = a.OptInt(0, "TAG");
                  a.Done(1);
                  return [tag](ScenarioRun& run) {
                      // This asks whether a tag was given, not whether it is 0.
                      if (tag)
                          DumpPanel(run.host(), *tag, run.out());
                      else
                          DumpStack(run.host(), run.out());
                  };
              }));
    table.Add("echo", Passive([](const Args& a) -> Step {
                  // There is no Done, as any number of words may follow. Unlike a note, the text
                  // goes out with no file and line in front.
                  const std::string text = a.Rest(0);
                  return [text](ScenarioRun& run) { run.out() << text << "\n"; };
              }));
}

// --- Left to other areas ---------------------------------------------------------------------------------

void AddNotBuilt(CommandTable& table, const char* name, const char* what) {
    table.Add(name, Acting([name, what](const Args&) -> Step {
                  throw LineError{name, std::string(what) + " is not built yet"};
              }));
}

} // namespace

void AddBuiltinCommands(CommandTable& table) {
    AddSetUp(table);
    AddActing(table);
    AddTouch(table);
    AddStackExpectations(table);
    AddElementExpectations(table);
    AddGameExpectations(table);
    AddOutput(table);
    AddNotBuilt(table, "game demo", "the stand-in game");
    AddNotBuilt(table, "scene start", "the recording scene object");
    AddNotBuilt(table, "scene resume", "the recording scene object");
    table.Add("expect scene", Expectation([](const Args&) -> Step {
                  throw LineError{"expect scene", "the recording scene object is not built yet"};
              }));
}

// ---------------------------------------------------------------------------------------------------------
// The runner

ScenarioRunner::ScenarioRunner(std::ostream& out, std::ostream& err, std::string shots_dir)
    : out_(out), err_(err), shots_dir_(std::move(shots_dir)) {}

void ScenarioRunner::AddCommands(Installer installer) {
    installers_.push_back(std::move(installer));
}

ScenarioRunner::Result ScenarioRunner::RunFile(const std::string& path) {
    // As the data files are read: a plain file of a bounded size, never a device or a pipe that might not
    // end.
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        err_ << error << "\n";
        return {2, 0};
    }
    return RunText(*text, path);
}

ScenarioRunner::Result ScenarioRunner::RunText(std::string_view text, const std::string& name) {
    // Each text gets a run and a session of its own, so no panel, recorded call or failure is
    // carried over from the one before.
    ScenarioRun run(name, shots_dir_, out_, err_);
    run.references = references;
    run.colour = colour_err;
    std::string error;
    // Loaded before the installers are called, so that they are handed a run whose data is in
    // place.
    if (!run.session().LoadData(&error)) {
        err_ << name << ": cannot load the data: " << error << "\n";
        return {2, 0};
    }
    CommandTable table;
    AddBuiltinCommands(table);
    // Installers come after the built-in commands, so a command they add under a built-in name
    // replaces it.
    for (const Installer& install : installers_) install(table, run);

    // Read every line first, so that a line that cannot be understood stops the file before anything runs.
    struct Line {
        int number;
        Step step;
        bool acts;
    };
    std::vector<Line> lines;
    bool understood = true;
    int number = 0;
    // The <= makes the piece after the last newline a line too, and an empty text one empty line;
    // an empty piece has no words and is skipped. For "a\n" the lines start at 0 and 2, and 3 ends
    // the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before a line can be skipped or refused, so blank lines and comments count and
        // the numbers match those of an editor.
        ++number;
        try {
            // The length is checked before the line is scanned, and the message points at the
            // first byte too many.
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
            Args args(std::move(name), std::vector<Word>(words.begin() + long(used), words.end()));
            // The arguments are checked now and the step is kept for later. A LineError thrown
            // here is caught below and reading goes on, so one run lists all the lines that are
            // not understood.
            lines.push_back({number, command->read(args), command->acts});
        } catch (const LineError& e) {
            err_ << name << ":" << number << ": \"" << e.word << "\": " << e.message << "\n";
            understood = false;
        }
    }
    if (!understood) return {2, 0};
    // A text of nothing but blanks and comments is an error, so that an empty scenario cannot pass
    // unnoticed.
    if (lines.empty()) {
        err_ << name << ": holds no command\n";
        return {2, 0};
    }

    for (const Line& line : lines) {
        // Set before the step, so that failures, notes and the host's warnings name this line.
        run.set_line(line.number);
        const size_t events_before = run.recording().events.size();
        try {
            line.step(run);
        } catch (const LineError& e) {
            err_ << name << ":" << line.number << ": \"" << e.word << "\": " << e.message << "\n";
            return {2, run.failures()};
        } catch (const std::exception& e) {
            // An exception from a library, such as the file system, has no word to quote, so it is
            // reported by its own text; it stops the file just the same.
            err_ << name << ":" << line.number << ": " << e.what() << "\n";
            return {2, run.failures()};
        }
        if (line.acts) {
            // The range covers what this line alone added: with 5 events before it and 7 after,
            // `expect event` looks at indices 5 and 6.
            run.events_begin = events_before;
            run.events_end = run.recording().events.size();
        }
    }
    return {run.failures() ? 1 : 0, run.failures()};
}

} // namespace reef::app
