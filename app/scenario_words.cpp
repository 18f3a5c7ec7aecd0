// Reading a scenario line: its words, and its arguments read as the language's values.
#include "app/cli.h"
#include "app/listing.h"
#include "app/read_word.h"
#include "app/scenario.h"
#include "ui/bind_ui_files.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace reef::app {

// Walks the line once from left to right, so an empty or comment-only line gives no words. A quote
// opens a quoted word only where a word starts: a"b" is one bare word with the quotes kept in it,
// while "a"b gives two words, since the closing quote ends the first without a blank. A # outside
// quotes ends the line even when it touches a word, so a#b gives just a.
std::vector<Word> SplitLine(std::string_view line) {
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
            // The error shows everything from the opening quote on, because without a closing one
            // the rest of the line was swallowed.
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

// The number must fill the whole word, so 12px gives nothing, and so does a value out of a float's
// range. from_chars takes no leading plus but does read inf and nan, which is why Number tests for
// a finite value.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Gives nothing for a partial match such as 1.5 and for a value beyond int, so callers that want
// to tell these apart have to look at the word again.
std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The constant names close to a word that looks like one.
std::string Suggestion(const Word& w) {
    // The cast matters: isalpha is undefined for a negative char, which a byte outside ASCII can
    // be.
    if (w.quoted || w.text.empty() || !std::isalpha(static_cast<unsigned char>(w.text[0]))) return {};
    return SuggestConstant(w.text);
}

} // namespace

// A bare - holds the place of an argument left out, so that a later one can still be given; a
// quoted "-" is a real value.
bool Args::Has(size_t i) const {
    return i < words_.size() && !(words_[i].text == "-" && !words_[i].quoted);
}

const Word& Args::At(size_t i, std::string_view what) const {
    // There is no word to blame here, so the error names the command instead.
    if (i >= words_.size()) throw LineError{command_, std::string(what) + " is missing"};
    return words_[i];
}

void Args::Fail(size_t i, std::string message) const {
    throw LineError{i < words_.size() ? words_[i].text : command_, std::move(message)};
}

void Args::FailChoice(size_t i, std::string message, std::initializer_list<std::string_view> choices) const {
    const std::vector<std::string_view> names(choices);
    // The hint needs a word to compare with, so a missing argument gets the message alone.
    Fail(i, message + (i < words_.size() ? cli::DidYouMean(words_[i].text, names) : ""));
}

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
        // Reached by a word that float parsing refused for its range: 1e39 fits a double and is
        // reported as too large, while 1e-50 is let through and becomes 0.
        auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), wide);
        if (ec == std::errc() && end == w.text.data() + w.text.size()) {
            if (std::fabs(wide) > std::numeric_limits<float>::max())
                Fail(i, std::string(what) + " is too large (at most 3.4e38)");
            return float(wide); // too small for a float: as near to 0 as it holds
        }
    }
    Fail(i, std::string(what) + " must be a number or a constant name" + Suggestion(w));
}

int Args::Int(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted) {
        if (auto value = ParseInt(w.text)) return *value;
        if (auto constant = LookupConstant(w.text)) return *constant;
        // Sorts out why a numeric word was no int: 3000000000 has only digits, so the message adds
        // the range, while 1.5 has a point and is told only that it must be whole.
        if (ParseFloat(w.text)) {
            const bool whole = w.text.find_first_not_of("-+0123456789") == std::string::npos;
            Fail(i, std::string(what) + " must be a whole number" +
                        (whole ? " from -2147483648 to 2147483647" : ""));
        }
    }
    Fail(i, std::string(what) + " must be a whole number or a constant name" + Suggestion(w));
}

Value Args::OptInt(size_t i, std::string_view what) const {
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

// Reads a text that must be the last argument. For the bare words Game over it fails at over and
// shows "Game over" as the way to write it; after a quoted text, an extra word is left to Done to
// report.
std::string Args::LastText(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted && words_.size() > i + 1)
        Fail(i + 1, "a text that holds blanks is written in quotes: \"" + Rest(i) + "\"");
    Done(i + 1);
    return w.text;
}

std::string_view FamilyPrefix(Family family) {
    switch (family) {
    case Family::View: return "GS_VIEW_";
    case Family::Tag: return "TAG_";
    case Family::Sound: return "SOUND_";
    case Family::Event: return "UE_";
    case Family::Code: return "IE_";
    }
    return "";
}

// FailFamily cuts the last letter to get the singular, so each group name has to form its plural
// with a plain s.
std::string_view FamilyGroup(Family family) {
    switch (family) {
    case Family::View: return "views";
    case Family::Tag: return "tags";
    case Family::Sound: return "sounds";
    case Family::Event: return "events";
    case Family::Code: return "codes";
    }
    return "";
}

namespace {

// A word that names no constant of `family`: what is wanted, and the closest of that family's names.
[[noreturn]] void FailFamily(const Args& a, size_t i, std::string_view what, Family family,
                             std::span<const std::string_view> extra = {}) {
    const Word& w = a.At(i, what);
    std::vector<std::string_view> names(extra.begin(), extra.end());
    for (std::string_view name : ConstantNames())
        if (name.starts_with(FamilyPrefix(family))) names.push_back(name);
    std::string message = std::string(what) + " must be a whole number or one of the " +
                          std::string(FamilyPrefix(family)) + " names (reefui names " +
                          std::string(FamilyGroup(family)) + " lists them)";
    // The word is a constant, but of another family: TAG_SHOP given for a view begins the message
    // with "TAG_SHOP is no view: ".
    if (LookupConstant(w.text))
        message = w.text + " is no " +
                  std::string(FamilyGroup(family)).substr(0, FamilyGroup(family).size() - 1) + ": " + message;
    if (!w.quoted && !w.text.empty() && std::isalpha(static_cast<unsigned char>(w.text[0]))) {
        std::string close = cli::DidYouMean(w.text, names);
        // Tried only when no name was close in spelling. At most three names are kept, joined as
        // "A, B or C"; k == 0 is tested first, so a single name gets no "or".
        if (close.empty()) {
            // The family's names that hold the word: SHOP is GS_VIEW_SHOP where a view belongs.
            std::string upper = w.text;
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
            std::vector<std::string_view> holding;
            for (std::string_view name : names)
                if (name.find(upper) != std::string_view::npos && holding.size() < 3) holding.push_back(name);
            for (size_t k = 0; k < holding.size(); ++k)
                close += (k == 0                    ? " (did you mean "
                          : k + 1 == holding.size() ? " or "
                                                    : ", ") +
                         std::string(holding[k]);
            if (!holding.empty()) close += "?)";
        }
        message += close;
    }
    a.Fail(i, message);
}

} // namespace

// Checks the family before handing over to Int, which would accept a constant of any family. A
// whole number passes whether or not the family has a name for it, a fraction goes on to Int for
// its own message, and a quoted word is refused there.
int Args::Named(size_t i, std::string_view what, Family family) const {
    const Word& w = At(i, what);
    if (!w.quoted && LookupConstant(w.text) && !w.text.starts_with(FamilyPrefix(family)))
        FailFamily(*this, i, what, family);
    if (!w.quoted && !LookupConstant(w.text) && !ParseInt(w.text) && !ParseFloat(w.text))
        FailFamily(*this, i, what, family);
    return Int(i, what);
}

// Takes the words from i to the end; when there are none the list is empty and nothing fails.
std::vector<int> Args::NamedFrom(size_t i, std::string_view what, Family family) const {
    std::vector<int> values;
    for (; i < words_.size(); ++i) values.push_back(Named(i, what, family));
    return values;
}

std::string TagWord::Name() const {
    return definition.empty() ? ConstantName(tag, "TAG_") : definition;
}

// A constant name wins over a panel definition spelled the same. A definition's name is returned
// with tag 0 and the name kept, to be resolved when the line runs; numbers and constants go
// through Named and leave the name empty.
TagWord Args::Tag(size_t i, std::string_view what) const {
    const Word& w = At(i, what);
    if (!w.quoted && !LookupConstant(w.text))
        for (const PanelDefinition& d : PanelCatalogue())
            if (w.text == d.name) return {0, w.text};
    // Built at the first call and reused, only to offer definition names as suggestions; the match
    // above reads the catalogue each time.
    static const std::vector<std::string_view> definitions = [] {
        std::vector<std::string_view> names;
        for (const PanelDefinition& d : PanelCatalogue()) names.push_back(d.name);
        return names;
    }();
    const bool constant = LookupConstant(w.text).has_value();
    if (!w.quoted && !constant && !ParseInt(w.text) && !ParseFloat(w.text))
        FailFamily(*this, i, what, Family::Tag, definitions);
    return {Named(i, what, Family::Tag), {}};
}

std::vector<int> Args::IntsFrom(size_t i, std::string_view what) const {
    std::vector<int> values;
    for (; i < words_.size(); ++i) values.push_back(Int(i, what));
    return values;
}

// Joins the words with single blanks, so the line's own spacing, its quote marks and a trailing
// comment are not in the result.
std::string Args::Rest(size_t i) const {
    std::string text;
    for (; i < words_.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += words_[i].text;
    }
    return text;
}

// Gives the most words a command takes, not the least: too few are reported by At when a required
// one is read.
void Args::Done(size_t n) const {
    if (words_.size() > n) Fail(n, "unexpected word");
}

namespace {

// Lets code outside a scenario line use the throwing readers: the word becomes the only argument,
// unsplit and unquoted, with `what` in the command's place. A LineError turns into an empty
// result, and its text is stored only if `problem` is not null.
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

std::optional<int> ReadTag(std::string_view word, std::string* problem) {
    return ReadWord<int>(word, "TAG", problem, [](const Args& a) { return a.Named(0, "TAG", Family::Tag); });
}

// Stricter than ReadTag, which accepts any whole number: here the value must also have a GS_VIEW_
// name.
std::optional<int> ReadViewState(std::string_view word, std::string* problem) {
    return ReadWord<int>(word, "VIEW", problem, [](const Args& a) {
        const int view = a.Int(0, "VIEW");
        // Another family's name whose value a view state happens to have (TAG_SHOP) is a mistake too.
        const std::string& name = a.At(0, "VIEW").text;
        // False for a plain number, which is then judged by its value alone in the next test.
        const bool other_name = LookupConstant(name) && !name.starts_with("GS_VIEW_");
        if (other_name || !ConstantName(view, "GS_VIEW_").starts_with("GS_VIEW_"))
            a.Fail(0, "VIEW must be one of the GS_VIEW_ states (reefui names views lists them)");
        return view;
    });
}

} // namespace reef::app
