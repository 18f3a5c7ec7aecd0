// reefui run: scenario files from files and folders, side by side in processes of their own or one after
// another, reported per file, in colour on a terminal, and as JUnit XML for CI servers.
#include "app/cli.h"
#include "app/commands.h"
#include "app/processes.h"
#include "app/read_word.h"
#include "app/scenario.h"
#include "app/signals.h"
#include "host/file_write.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fnmatch.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <sys/prctl.h>
#include <thread>

namespace reef::app {

namespace fs = std::filesystem;

namespace {

// What a report keeps of a file's output: the first and the last part of a long one, with a line saying
// how much was left out between them, so that a run's memory stays bounded however much a file prints.
class KeptText {
  public:
    // Fills the head up to kPart and sends the rest to the tail. One call with 300 KiB on an empty
    // object puts 64 KiB in the head and 236 KiB in the tail, which is then cut to its last 64 KiB
    // with 172 KiB counted as left out.
    void Add(std::string_view bytes) {
        // The inner min keeps the unsigned subtraction from wrapping; a full head gives 0, and
        // everything goes to the tail.
        const size_t to_head = std::min(bytes.size(), kPart - std::min(kPart, head_.size()));
        head_.append(bytes.substr(0, to_head));
        bytes.remove_prefix(to_head);
        if (bytes.empty()) return;
        tail_.append(bytes);
        // The tail may grow to twice kPart before it is cut back to one, so the costly erase at
        // the front happens once per 64 KiB or more of new text, not on every call.
        if (tail_.size() > 2 * kPart) {
            left_out_ += tail_.size() - kPart;
            tail_.erase(0, tail_.size() - kPart);
        }
    }
    // Up to 192 KiB (a 64 KiB head and a 128 KiB tail) comes back whole; the line about left out
    // bytes appears only after a cut.
    std::string Text() const {
        if (left_out_ == 0) return head_ + tail_;
        return head_ + "\n[... " + std::to_string(left_out_) + " bytes left out ...]\n" + tail_;
    }

  private:
    static constexpr size_t kPart = 64 * 1024;
    std::string head_, tail_;
    size_t left_out_ = 0;
};

// Writes to the stream a person reads, and keeps a bounded copy for the report.
class TeeBuf : public std::streambuf {
  public:
    // `kept` may be null, and then the text is only passed on. Neither the stream nor the copy is
    // owned, so both must outlive this buffer.
    TeeBuf(std::ostream& shown, KeptText* kept) : shown_(shown), kept_(kept) {}

  protected:
    // No put area is ever set, so single characters arrive here one by one and take the same path
    // as longer writes. An eof argument carries no character and is answered with success.
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char ch = char(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        shown_.write(s, n);
        if (kept_) kept_->Add({s, size_t(n)});
        // The full count is returned whatever state `shown_` is in, so the stream above goes on
        // and the kept copy stays complete.
        return n;
    }
    int sync() override {
        shown_.flush();
        return 0;
    }

  private:
    std::ostream& shown_;
    KeptText* kept_;
};

// The steady clock is used because a change of the system time must not bend a duration.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Three decimals, so 1.5 gives "1.500". A child sends its time in this form too, and RunApart
// reads it back, so times there are exact to the millisecond only.
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// The line of a file's messages that says what went wrong first (defined with the JUnit report).
std::string Summary(const std::string& err, bool failure, const std::string& otherwise);

std::string FirstProblem(const std::string& err, bool failure) {
    // `failure` picks the kind of line wanted: an expectation for status 1, another message for
    // status 2. A coloured line can stand alone in the list, since ScenarioRun::Fail closes its
    // colour before the line end.
    std::string line = Summary(err, failure, "the file could not be run");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

const char* ReferencesWord(References r) {
    // These words begin the MODE that RunApart passes on, and RunChild tells them apart by their
    // beginning; "keep" is what it falls back to. Change both places together.
    return r == References::Update ? "update" : r == References::Required ? "ci" : "keep";
}

} // namespace

// Runs one file in this process through a second runner whose streams are tees: the text is shown
// as it comes and kept for the report.
ScenarioRunner::FileReport ScenarioRunner::RunHere(const std::string& path) {
    FileReport report;
    report.path = path;
    KeptText kept_out, kept_err;
    // The errors are kept for the list of failed files too; what a file prints only for the JUnit report.
    const bool keep = !junit.empty();
    TeeBuf out_tee(out_, keep ? &kept_out : nullptr), err_tee(err_, &kept_err);
    std::ostream out(&out_tee), err(&err_tee);
    ScenarioRunner one(out, err, shots_dir_);
    // Each setting that RunFile depends on is copied by hand. A new one must be added here, and
    // for separate processes also to the mode string of RunApart and to RunChild.
    one.installers_ = installers_;
    one.references = references;
    one.colour_err = colour_err;
    one.artifacts = artifacts;
    one.strict = strict;
    const auto start = std::chrono::steady_clock::now();
    report.result = one.RunFile(path);
    report.seconds = Since(start);
    out.flush();
    err.flush();
    report.out = kept_out.Text();
    report.err = kept_err.Text();
    return report;
}

// A file that never ran, or stopped by the signal the run was stopped by.
static ScenarioRunner::FileReport Interrupted(const std::string& path, std::ostream& err) {
    ScenarioRunner::FileReport report;
    report.path = path;
    // Status 2 with no failed expectations makes Report print it as an error, and the run as a
    // whole ends as one that did not succeed.
    report.result = {2, 0};
    report.err = path + ": interrupted\n";
    // The same line is shown and kept in the report, so the list of failed files and the JUnit
    // report can quote it.
    err << report.err;
    return report;
}

// Runs each path as a child `run --child` of this program. RunProcesses calls `record` with output
// and `end` when a child is done; `end` turns that into a FileReport and hands it to `add`.
void ScenarioRunner::RunApart(const std::vector<std::string>& paths,
                              const std::function<void(FileReport)>& add) {
    // The settings travel as one word: required references with colour and strictness give
    // "ci,colour,strict".
    std::string mode = ReferencesWord(references);
    if (colour_err) mode += ",colour"; // the child writes to a pipe: it is told to colour
    if (strict) mode += ",strict";
    const std::string artifacts_dir =
        artifacts.empty() ? (fs::path(shots_dir_) / "artifacts").string() : artifacts;
    std::vector<std::vector<std::string>> commands;
    // commands[i] belongs to paths[i]; `end` depends on that to find the path from the index. The
    // "--" keeps a path that begins with a dash from being taken for an option.
    for (const std::string& path : paths)
        commands.push_back({program, "run", "--child", mode, "--shots", shots_dir_, "--artifacts",
                            artifacts_dir, "--", path});
    // One pair of buffers serves all files in turn, and `record` ignores the index. This holds
    // only while a file's output arrives unmixed with that of others and before its `end` call.
    KeptText kept_out, kept_err;
    const bool keep = !junit.empty();
    auto record = [&](size_t, char stream, std::string_view bytes) {
        (stream == 'o' ? out_ : err_) << bytes;
        // Standard output is needed only by the JUnit report, but the errors also feed the list of
        // failed files.
        if (keep || stream != 'o') (stream == 'o' ? kept_out : kept_err).Add(bytes);
    };
    auto end = [&](size_t i, const ProcessEnd& how) {
        FileReport report;
        report.path = paths[i];
        // Filled from the child's result line: "1 3 0.245" means status 1, 3 failed expectations
        // and 0.245 seconds. It counts only if all three values are read, the status equals the
        // exit status of the process and it lies from 0 to 2.
        int status = -1, failed = 0;
        double seconds = 0;
        std::string problem;
        // The order of the cases matters. A child that was not started and has no problem to tell
        // counts as interrupted. After a stop signal so does one that was killed or sent no
        // result, while one that sent its result keeps it. Only then is a signal or a missing
        // result blamed on the file itself.
        if (!how.started && how.problem.empty()) {
            report = Interrupted(paths[i], err_);
        } else if (!how.started) {
            problem = how.problem;
        } else if (StopSignal() && (how.signal || !how.has_result)) {
            report = Interrupted(paths[i], err_);
        } else if (how.signal) {
            problem = "the run was ended by " + SignalName(how.signal);
        } else if (!how.has_result ||
                   std::sscanf(how.result.c_str(), "%d %d %lf", &status, &failed, &seconds) != 3 ||
                   status != how.exit_status || status < 0 || status > 2) {
            problem = "the run ended without a result (status " + std::to_string(how.exit_status) + ")";
        } else {
            report.result = {status, failed};
            report.seconds = seconds;
        }
        if (!problem.empty()) {
            report.result = {2, 0};
            const std::string line = paths[i] + ": " + problem + "\n";
            err_ << line;
            // Added after the child's own messages, so an earlier error of the child is what
            // Summary quotes; with none, this line is.
            kept_err.Add(line);
        }
        // `err` is already filled only for an interrupted file. Its report keeps just that line,
        // though the output before it has been shown.
        if (report.err.empty()) {
            report.out = kept_out.Text();
            report.err = kept_err.Text();
        }
        // Emptied for the next file, or its report would begin with the text of this one.
        kept_out = {};
        kept_err = {};
        // Flushed before `add`, so that the file's own output stands before its PASS or FAIL line.
        out_.flush();
        err_.flush();
        add(std::move(report));
    };
    RunProcesses(commands, jobs, record, end, [] { return StopSignal() != 0; });
}

// Prints the verdict of one file. Status 2 is shown as an error without a count, since the file
// may have stopped before all its expectations were checked.
void ScenarioRunner::Report(const FileReport& report) {
    const char* green = colour_out ? "\x1b[32m" : "";
    const char* red = colour_out ? "\x1b[31m" : "";
    const char* plain = colour_out ? "\x1b[0m" : "";
    if (report.result.status == 0)
        out_ << green << "PASS" << plain << " " << report.path << "\n";
    else if (report.result.status == 2)
        out_ << red << "FAIL" << plain << " " << report.path << " (error)\n";
    else
        out_ << red << "FAIL" << plain << " " << report.path << " (" << report.result.failed << " failed)\n";
    if (times) {
        // Standard output is flushed first, so that on a terminal showing both streams the time
        // follows the verdict it belongs to.
        out_.flush();
        err_ << (colour_err ? "\x1b[2m" : "") << "time " << report.path << " " << Seconds(report.seconds)
             << " s" << (colour_err ? "\x1b[0m\n" : "\n");
        err_.flush();
    }
}

// Runs all files and prints the totals. The worst status wins: files ending with 0, 1, 2 and 1
// give "1 passed, 3 failed" and status 2.
int ScenarioRunner::RunFiles(const std::vector<std::string>& paths) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<FileReport> reports;
    int status = 0, passed = 0, failed = 0;
    // Both ways of running report through this, so verdicts, counts and the list for JUnit stay in
    // step. Reports are kept in the order in which the files finish being reported.
    auto add = [&](FileReport report) {
        Report(report);
        status = std::max(status, report.result.status);
        (report.result.status == 0 ? passed : failed)++;
        reports.push_back(std::move(report));
    };
    // Separate processes need more than one job, more than one file and a known program to start;
    // otherwise the files run here one after another.
    if (jobs > 1 && paths.size() > 1 && !program.empty()) {
        RunApart(paths, add);
    } else {
        // After a stop signal the remaining files are still reported, as interrupted, so the
        // counts add up to the number of paths.
        for (const std::string& path : paths) add(StopSignal() ? Interrupted(path, err_) : RunHere(path));
    }
    // The files to look at, each with what went wrong first, where the summary's reader looks.
    if (failed > 0) {
        out_ << "failed:\n";
        for (const FileReport& r : reports)
            if (r.result.status != 0) out_ << "  " << FirstProblem(r.err, r.result.status == 1) << "\n";
    }
    out_ << passed << " passed, " << failed << " failed\n";
    out_.flush();
    std::string error;
    // A report that cannot be written turns even a run in which everything passed into status 2.
    if (!junit.empty() && !WriteJUnit(junit, reports, Since(start), &error)) {
        err_ << "reefui run: " << error << "\n";
        status = 2;
    }
    // The shell convention for a run ended by a signal: 130 for SIGINT (2), 143 for SIGTERM (15).
    // It overrides the status, but only after the summary and the JUnit report are written.
    if (const int signal = StopSignal()) return 128 + signal;
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// JUnit XML

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its character, or 0.
size_t Utf8Sequence(std::string_view text, uint32_t& code) {
    // `text` must not be empty. Xml keeps to this by asking only at positions before the end.
    const unsigned char c = static_cast<unsigned char>(text[0]);
    // The first byte gives the length. Continuation bytes, 0xc0 and 0xc1 (which could only begin
    // overlong forms) and bytes above 0xf4 begin no sequence.
    const size_t n = c < 0x80                 ? 1
                     : c >= 0xc2 && c <= 0xdf ? 2
                     : c >= 0xe0 && c <= 0xef ? 3
                     : c >= 0xf0 && c <= 0xf4 ? 4
                                              : 0;
    if (n == 0 || text.size() < n) return 0;
    // The shift leaves the payload bits of the first byte: 0x1f for two bytes, 0x0f for three,
    // 0x07 for four. E2 82 AC starts as 2, becomes 0x82 after the second byte and 0x20AC after the
    // third.
    code = n == 1 ? c : c & (0x7f >> n);
    for (size_t i = 1; i < n; ++i) {
        const unsigned char k = static_cast<unsigned char>(text[i]);
        if ((k & 0xc0) != 0x80) return 0;
        code = code << 6 | (k & 0x3f);
    }
    // The smallest character that needs n bytes, indexed by n. E0 80 80 decodes to 0, below 0x800,
    // and is refused as overlong; so are surrogates and values above 0x10ffff.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

// The length of the colour escape (ESC [ digits and semicolons m) at the start of `text`, or 0: only a
// whole one is left out, so a stray ESC [ takes nothing after it along.
size_t ColourEscape(std::string_view text) {
    // The shortest escape is ESC [ m, three bytes.
    if (text.size() < 3 || text[0] != 0x1b || text[1] != '[') return 0;
    size_t i = 2;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) ++i;
    // For ESC [31m the scan stops at index 4, the m, and the length is 5. With no m after the
    // digits it is 0, and Xml then drops only the ESC byte as a control character and keeps the
    // rest as text.
    return i < text.size() && text[i] == 'm' ? i + 1 : 0;
}

// Text as XML character data or an attribute value: the five special characters escaped, the colour
// escapes and the characters XML 1.0 cannot hold (control characters, U+FFFE, U+FFFF) left out, and a
// byte that is not UTF-8 (a file name is bytes) written as U+FFFD.
std::string Xml(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        // Decoded before the branches because the last two need the length; the markup characters
        // tested first are single bytes anyway.
        const size_t n = Utf8Sequence(text.substr(i), code);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\'') {
            out += "&apos;";
        } else if (const size_t length = ColourEscape(text.substr(i))) {
            // One less than the length, as the loop's own step takes the last byte; the same goes
            // for a whole character below.
            i += length - 1;
        } else if (n == 0) {
            // Only this one byte is replaced and reading resumes at the next, so a cut-off E2 82
            // gives two replacement characters and the text after it is not lost.
            out += "\xef\xbf\xbd";
        } else {
            if (code >= 0x20 ? code != 0xfffe && code != 0xffff
                             : code == '\n' || code == '\t' || code == '\r')
                out.append(text.substr(i, n));
            i += n - 1;
        }
    }
    return out;
}

// The line of a file's messages that says what went wrong, for a report's summary: the first failed
// expectation, or for an error the first message that is neither one nor a warning of the host's.
std::string Summary(const std::string& err, bool failure, const std::string& otherwise) {
    std::istringstream lines(err);
    std::string first;
    for (std::string line; std::getline(lines, line);) {
        // The fallback when no line fits: the first line that is not empty.
        if (first.empty()) first = line;
        // These markers are the wording of ScenarioRun::Fail (": expected ") and of the warnings
        // written in ScenarioRun::Watch (": host: "). Changing the text there means changing it
        // here.
        const bool expectation = line.find(": expected ") != std::string::npos;
        if (failure ? expectation : !expectation && line.find(": host: ") == std::string::npos) return line;
    }
    return first.empty() ? otherwise : first;
}

} // namespace

bool WriteJUnit(const std::string& path, const std::vector<ScenarioRunner::FileReport>& reports,
                double seconds, std::string* error) {
    int failures = 0, errors = 0;
    for (const auto& r : reports) {
        // Each comparison adds 0 or 1: status 1 is a failure and status 2 an error in JUnit's
        // terms.
        failures += r.result.status == 1;
        errors += r.result.status == 2;
    }
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // There is a single suite, so the same totals serve both the outer and the inner element.
    const std::string counts = " tests=\"" + std::to_string(reports.size()) + "\" failures=\"" +
                               std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                               "\" time=\"" + Seconds(seconds) + "\"";
    xml << "<testsuites name=\"reefui run\"" << counts << ">\n";
    xml << "  <testsuite name=\"scenarios\"" << counts << ">\n";
    for (const auto& r : reports) {
        const fs::path file(r.path);
        // The folder becomes the class name and the file name the test name: "ui/shop.scenario"
        // gives "ui" and "shop.scenario". A path without a folder gets ".", so the class name is
        // not empty.
        const std::string folder = file.parent_path().generic_string();
        xml << "    <testcase classname=\"" << Xml(folder.empty() ? "." : folder) << "\" name=\""
            << Xml(file.filename().string()) << "\" file=\"" << Xml(r.path) << "\" time=\""
            << Seconds(r.seconds) << "\">\n";
        if (r.result.status == 1)
            xml << "      <failure type=\"expectation\" message=\""
                << Xml(std::to_string(r.result.failed) + " failed: " + Summary(r.err, true, "")) << "\">"
                << Xml(r.err) << "</failure>\n";
        else if (r.result.status == 2)
            xml << "      <error type=\"error\" message=\""
                << Xml(Summary(r.err, false, "the file could not be run")) << "\">" << Xml(r.err)
                << "</error>\n";
        if (!r.out.empty()) xml << "      <system-out>" << Xml(r.out) << "</system-out>\n";
        // For a failed file the messages are already the body of its failure or error element;
        // only a passed one, with host warnings for instance, gets them here.
        if (r.result.status == 0 && !r.err.empty())
            xml << "      <system-err>" << Xml(r.err) << "</system-err>\n";
        xml << "    </testcase>\n";
    }
    xml << "  </testsuite>\n</testsuites>\n";
    std::error_code ec;
    // An error in making the folder is not reported here; the write that follows decides the
    // result.
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    return WriteWholeFile(path, xml.str(), error);
}

// ---------------------------------------------------------------------------------------------------------
// The command

std::vector<std::string> ScenarioFiles(const std::vector<std::string>& words,
                                       const std::vector<std::string>& filters, std::string* error,
                                       const std::vector<std::string>& excludes) {
    // Expands the words in the order given. A path named twice, or named and also found in a given
    // folder, stays in the list twice. Failure is told through `error`, which must not be null and
    // which the caller has to check.
    std::vector<std::string> files;
    for (const std::string& word : words) {
        std::error_code ec;
        if (!fs::is_directory(word, ec)) {
            files.push_back(word); // a file, or what will be reported as one that cannot be read
            continue;
        }
        std::vector<std::string> found;
        // The error code form is used throughout, so an unreadable folder ends the loop and
        // becomes a message instead of an exception.
        for (fs::recursive_directory_iterator it(word, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".scenario" && it->is_regular_file(ec))
                found.push_back(it->path().generic_string());
        if (ec) {
            *error = word + ": cannot be read: " + ec.message();
            return {};
        }
        if (found.empty()) {
            *error = word + ": holds no *.scenario file";
            return {};
        }
        // A directory is walked in no set order, so each folder's files are sorted to make runs
        // repeatable; the folders themselves keep their order on the command line.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    // A pattern with *, ? or [ must match the whole path, and without flags * also crosses
    // slashes: "*shop*" matches "ui/shop/buy.scenario", "shop*" does not. A plain "shop" matches
    // anywhere in the path.
    auto matches = [](const std::string& file, const std::string& pattern) {
        if (pattern.find_first_of("*?[") != std::string::npos)
            return fnmatch(pattern.c_str(), file.c_str(), 0) == 0;
        return file.find(pattern) != std::string::npos;
    };
    auto any = [&](const std::vector<std::string>& patterns, const std::string& file) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const std::string& p) { return matches(file, p); });
    };
    if (!filters.empty() || !excludes.empty()) {
        // A file stays when it fits at least one filter, or there are none, and no exclusion; an
        // exclusion wins over a filter.
        std::erase_if(files, [&](const std::string& file) {
            return (!filters.empty() && !any(filters, file)) || any(excludes, file);
        });
        if (files.empty()) *error = "no scenario file matches the filter";
    }
    return files;
}

namespace {

// The option table that RunMain parses by. "--child" is listed so that the parser accepts it from
// RunApart, with no help text because RunMain takes it out before printing help.
const cli::Usage kRunUsage{
    "run",
    "[OPTIONS] FILE|DIR...",
    "run scenario files, each on a fresh host: one PASS / FAIL line per file, then \"N passed, M failed\";\n"
    "status 0 when every expectation held, 1 when one failed, 2 when a file could not be read or understood",
    {
        {"--shots", "DIR", "where `shot` writes its pictures (default the current folder)"},
        {"--artifacts", "DIR",
         "where a failed `compare` writes the actual, expected and diff pictures (default DIR/artifacts of "
         "--shots)"},
        {"--filter", "TEXT",
         "only the files whose path holds TEXT, or matches it as a glob (`*shop*`); "
         "may be given more than once"},
        {"--exclude", "PATTERN", "leave out the files whose path holds PATTERN or matches it as a glob"},
        {"--strict", "", "a warning of the host during a file fails that file"},
        {"--jobs", "N", "run N files at once, one process each (default: the machine's cores)", "-j"},
        {"--junit", "FILE", "also write a JUnit XML report (one test case per file) to FILE"},
        {"--update", "", "rewrite every `compare` reference from the screen"},
        {"--ci", "", "a missing `compare` reference is a failure, not written (also when CI is set)"},
        {"--child", "MODE", ""},
    },
    "A folder stands for every *.scenario file below it, in path order. After each file a line\n"
    "\"time FILE S s\" goes to standard error. Colour is used on a terminal unless NO_COLOR is set.\n",
};

// CI set to anything but a word for no (in any case) or nothing.
bool CiEnvironment() {
    const char* ci = std::getenv("CI");
    if (!ci || !*ci) return false;
    // Compared in lower case, so CI=False counts as no, while CI=1 or CI=true makes a missing
    // reference a failure.
    std::string v = ci;
    // The cast is needed because tolower is undefined for negative values, which a plain char may
    // hold.
    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
    return v != "0" && v != "false" && v != "off" && v != "no";
}

// One file's run in a process of its own, started by RunApart: its output and then its result as records
// on the parent's channel (see processes.h). MODE is how references are treated, with ",colour" when the
// failed expectations are to be coloured.
int RunChild(const std::string& mode, const std::string& shots, const std::string& artifacts,
             const std::string& path) {
    EndOnStopSignals();
    prctl(PR_SET_PDEATHSIG, SIGTERM); // a parent that dies without ending its children still ends this one
    ChannelWriter channel;
    ScenarioRunner runner(channel.out(), channel.err(), shots);
    AddExtraCommands(runner);
    // Keep is the fallback, matching "keep" from ReferencesWord.
    runner.references = mode.starts_with("update") ? References::Update
                        : mode.starts_with("ci")   ? References::Required
                                                   : References::Keep;
    runner.colour_err = mode.find(",colour") != std::string::npos;
    runner.strict = mode.find(",strict") != std::string::npos;
    runner.artifacts = artifacts;
    const auto start = std::chrono::steady_clock::now();
    const ScenarioRunner::Result result = runner.RunFile(path);
    // Both streams are flushed before the result, so that no output of the file is still waiting
    // when the result goes out.
    channel.out().flush();
    channel.err().flush();
    channel.Result(std::to_string(result.status) + " " + std::to_string(result.failed) + " " +
                   Seconds(Since(start)));
    // Must be the status sent in the result, since RunApart takes a difference between the two as
    // a run without a result.
    return result.status;
}

} // namespace

int RunMain(int argc, char** argv) {
    // A copy, because the hidden option is removed from it after parsing and the table is
    // constant.
    cli::Usage usage = kRunUsage;
    const cli::Parsed args = cli::Parse(usage, argc, argv);
    std::erase_if(usage.options, [](const cli::Option& o) { return o.name == "--child"; }); // not for people
    if (args.help) return cli::Help(usage);
    if (!args.error.empty()) return cli::UsageError(usage, args.error);
    if (args.positional.empty()) return cli::UsageError(usage, "which files or folders?");
    if (args.Has("--update") && args.Has("--ci"))
        return cli::UsageError(usage, "--update and --ci are opposites");

    ScenarioRunner runner(std::cout, std::cerr, args.Get("--shots", "."));
    AddExtraCommands(runner);
    runner.references = args.Has("--update")                  ? References::Update
                        : args.Has("--ci") || CiEnvironment() ? References::Required
                                                              : References::Keep;

    // Taken before the stop signals are caught, as a child sets up its own handling with
    // EndOnStopSignals. MODE replaces the treatment of references chosen above, so the parent's
    // choice holds.
    if (args.Has("--child")) {
        if (args.positional.size() != 1) return cli::UsageError(usage, "--child runs one file");
        return RunChild(args.Get("--child"), args.Get("--shots", "."), args.Get("--artifacts"),
                        args.positional[0]);
    }
    if (args.Has("--junit") && args.Get("--junit").empty())
        return cli::UsageError(usage, "--junit wants a file name");
    CatchStopSignals();

    std::vector<std::string> filters, excludes;
    // The options are walked one by one because both of these may be given several times.
    for (const auto& [name, value] : args.options) {
        if (name == "--filter") filters.push_back(value);
        if (name == "--exclude") excludes.push_back(value);
    }
    std::string error;
    const std::vector<std::string> files = ScenarioFiles(args.positional, filters, &error, excludes);
    if (!error.empty()) {
        std::cerr << "reefui run: " << error << "\n";
        return 2;
    }
    // hardware_concurrency may return 0 when the number of cores is not known; one job is the
    // least.
    runner.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    if (args.Has("--jobs")) {
        const std::string n = args.Get("--jobs");
        const std::optional<int> jobs = ReadInt(n, "N", nullptr);
        // Anything that is not a number from 1 to 1024 is a usage error, so "-j 0" does not
        // quietly become one job.
        if (!jobs || *jobs < 1 || *jobs > 1024)
            return cli::UsageError(usage, "-j wants a number of processes from 1 to 1024, not '" + n + "'");
        runner.jobs = *jobs;
    }
    // Setting this is what lets RunFiles use separate processes; a runner without it stays in its
    // own process whatever `jobs` says.
    runner.program = ThisProgram();
    runner.junit = args.Get("--junit");
    runner.artifacts = args.Get("--artifacts");
    runner.strict = args.Has("--strict");
    runner.times = true;
    runner.colour_out = cli::ColourFor(stdout);
    runner.colour_err = cli::ColourFor(stderr);
    return runner.RunFiles(files);
}

} // namespace reef::app
