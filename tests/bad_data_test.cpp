// Every data file the command reads, broken in each way a file gets broken: the command stops with status 2
// and an error naming the file and the line, and never crashes or shows a screen built on bad data.
//
// Each case copies the shipped data to a folder of its own, breaks one file there, and runs `reefui` with
// REEFUI_DATA pointing at it.
#include "host/sheet_catalogue.h"
#include "host/text_file.h"
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using reef::tests::ReadFile;

// The stream is a temporary, so it is flushed and closed at the end of this statement, before the
// command can read the file. Binary mode and writing the whole string keep broken bytes, NULs
// included, exactly as a case gives them.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

size_t LineCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// What one run of the command left behind. The status is the exit code, or 128 plus the signal
// number when the process was killed; -1 stands until a run fills it in.
struct Ran {
    int status = -1;
    std::string out, err;
};

// A break of one file: what it does to the data folder (or to the scenario), and the error expected, as
// "FILE:LINE: message" with FILE relative to the data folder.
struct Case {
    // Heads the failure messages and is the left column of the printed record.
    const char* name;
    // Called on a fresh copy of the data, before the command runs. The answer is looked for as a
    // part of standard error, so it may stop short of the full message.
    std::function<std::string(const fs::path& data)> apply; // answers the expected error
};

// Gives each test a scratch folder and a way to run the real binary against a private copy of the
// data. The cases can therefore damage files freely: the shipped folder is only a source for
// copying.
class BadData : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests running at the same time, in one process or
        // several, out of each other's folders.
        root = fs::temp_directory_path() / ("reefui_bad_data_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids are reused, so a folder of
        // the same name may still be here.
        fs::remove_all(root);
        fs::create_directories(root);
        // A scenario with nothing wrong in it. When a case runs it and gets status 2, the cause
        // has to be the data.
        Write(root / "ok.scenario", "boot\nstate GS_VIEW_BASE true\nexpect top TAG_BASEMENU_UNDER\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // A fresh copy of the shipped data, with the atlas fixture beside the catalogue.
    fs::path FreshData() {
        // The path is the same at each call and the old copy is deleted first, so no break carries
        // over to the next case. Files placed beside the folder, directly under root, do stay
        // until TearDown.
        fs::path data = root / "data";
        fs::remove_all(data);
        fs::copy(REEFUI_DATA_DIR, data, fs::copy_options::recursive);
        fs::copy(fs::path(REEFUI_TEST_DIR) / "bad_data" / "atlas" / "art.png", data / "sheets" / "art.png");
        // The fixture is renamed on the way in; the expected errors of the atlas cases name it as
        // sheets/zz_art.tsv.
        fs::copy(fs::path(REEFUI_TEST_DIR) / "bad_data" / "atlas" / "art.tsv",
                 data / "sheets" / "zz_art.tsv");
        return data;
    }

    // Runs the binary through the shell and waits for it. `args` goes into the command line as it
    // stands, so callers put quotes around their paths. `wrapper` goes directly before the binary
    // and must end in a space, as "timeout 20 " does.
    Ran Reefui(const std::string& args, const fs::path& data, const std::string& wrapper = "") {
        fs::path out = root / "out.txt", err = root / "err.txt";
        // Standard input is /dev/null so that a command that tried to read it would get end of
        // file rather than wait. Both outputs go to files under root, which each run overwrites.
        std::string command = "REEFUI_DATA='" + data.string() + "' " + wrapper + "'" REEFUI_BIN "' " + args +
                              " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        int raw = std::system(command.c_str());
        Ran ran;
        // std::system answers a wait status, not an exit code. A crash must not pass for a
        // refusal: a segmentation fault, signal 11, becomes 139 here, and a shell that reports its
        // child's death by signal uses the same 128 + 11.
        ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        ran.out = ReadFile(out);
        ran.err = ReadFile(err);
        return ran;
    }

    // Runs every case with `args`, each on fresh data; prints the messages, for the record.
    void Expect(const std::vector<Case>& cases, const std::string& args) {
        for (const Case& c : cases) {
            fs::path data = FreshData();
            // The break has to happen before the run, and it also works out the expected line
            // number from the file it has just changed.
            std::string expected = c.apply(data);
            Ran ran = Reefui(args, data);
            // EXPECT rather than ASSERT, so one failing case does not hide the results of those
            // after it.
            EXPECT_EQ(ran.status, 2) << c.name << "\n" << ran.out << ran.err;
            // A search instead of a comparison: the cases give paths relative to the data folder,
            // and the message may have more text on either side.
            EXPECT_NE(ran.err.find(expected), std::string::npos)
                << c.name << ": expected \"" << expected << "\" in:\n"
                << ran.err;
            std::printf("  %-34s %s", c.name, ran.err.c_str());
        }
    }

    // Holds ok.scenario, the data copy, the captured output and whatever a test adds. SetUp
    // creates it and TearDown deletes it with all its contents.
    fs::path root;
};

// Replaces line `n` (from 1) of a file, or appends when n is past the end; answers the line's number.
size_t SetLine(const fs::path& file, size_t n, const std::string& line) {
    // The whole file is read before it is rewritten, because Write truncates it.
    std::string text = ReadFile(file);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line ends and also takes a last line that has none.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (n > lines.size()) {
        lines.push_back(line);
        n = lines.size();
    } else {
        lines[n - 1] = line;
    }
    std::string joined;
    // Each line gets its end back, the last one included, so an edit made here cannot cause the
    // "no line end" error by accident.
    for (const std::string& l : lines) joined += l + "\n";
    Write(file, joined);
    return n;
}

// size_t(-1) is the largest size_t, beyond any line count, so SetLine takes its appending branch
// and answers the new line's number.
size_t Append(const fs::path& file, const std::string& line) {
    return SetLine(file, size_t(-1), line);
}

// At("strings/en.tsv", 3, "not UTF-8") gives "strings/en.tsv:3: not UTF-8".
std::string At(const char* file, size_t line, const std::string& message) {
    return std::string(file) + ":" + std::to_string(line) + ": " + message;
}

// The control for the other tests: the unbroken copy with its fixture must give status 0, or a
// status of 2 elsewhere would prove nothing about the break made there.
TEST_F(BadData, TheShippedDataAndTheAtlasFixtureLoad) {
    Ran ran = Reefui("run '" + (root / "ok.scenario").string() + "'", FreshData());
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
}

// The cases go from the file as a whole, through cuts at its end, to single bad lines. The lambdas
// hold the locals by reference, which works because Expect runs them before the test body returns.
TEST_F(BadData, StringTable) {
    const char* kFile = "strings/en.tsv";
    auto table = [](const fs::path& data) { return data / "strings" / "en.tsv"; };
    const std::vector<Case> cases = {
        {"missing",
         [&](const fs::path& d) {
             fs::remove(table(d));
             return std::string(kFile) + ": cannot be read";
         }},
        {"a folder in its place",
         [&](const fs::path& d) {
             fs::remove(table(d));
             // On Linux a folder can be opened for reading and fails at the read itself, so this
             // is a different route to the same message as a missing file.
             fs::create_directory(table(d));
             return std::string(kFile) + ": cannot be read";
         }},
        {"empty",
         [&](const fs::path& d) {
             // A table without strings counts as broken, not as a valid empty one; the next case
             // shows that comments do not fill it.
             Write(table(d), "");
             return std::string(kFile) + ": holds no strings";
         }},
        {"comments only",
         [&](const fs::path& d) {
             Write(table(d), "# nothing yet\n");
             return std::string(kFile) + ": holds no strings";
         }},
        {"cut inside its last line",
         [&](const fs::path& d) {
             std::string text = ReadFile(table(d));
             // The last four bytes include the final line end. LineCount runs on the text as it
             // was before the cut, which gives the number of the line that is now incomplete.
             Write(table(d), text.substr(0, text.size() - 4));
             return At(kFile, LineCount(text), "the last line has no line end; the file may be cut short");
         }},
        {"cut inside a character",
         [&](const fs::path& d) {
             // The appended line ends in the two bytes of "é" and a line end. Taking two bytes
             // away leaves a lone 0xC3, yet the error wanted is the missing line end: that tells
             // the reader the file was cut, where "not UTF-8" would not.
             size_t n = Append(table(d), "90001\tCaf\xc3\xa9");
             std::string text = ReadFile(table(d));
             Write(table(d), text.substr(0, text.size() - 2));
             return At(kFile, n, "the last line has no line end; the file may be cut short");
         }},
        {"one column",
         [&](const fs::path& d) { return At(kFile, SetLine(table(d), 3, "1047"), "expected id<TAB>text"); }},
        {"three columns",
         [&](const fs::path& d) {
             return At(kFile, Append(table(d), "90001\tBack\tagain"), "more than two columns");
         }},
        {"duplicate id",
         [&](const fs::path& d) {
             // Repeats the file's own first line, so the clash does not depend on a certain id
             // being in the table. The first line must be a string and not a comment for this to
             // work.
             std::string first = ReadFile(table(d)).substr(0, ReadFile(table(d)).find('\n'));
             std::string id = first.substr(0, first.find('\t'));
             return At(kFile, Append(table(d), first), "id " + id + " defined twice");
         }},
        {"id out of range",
         [&](const fs::path& d) {
             // 99999999999 does not fit in 32 bits; it has to be refused, not wrapped to some
             // other id.
             return At(kFile, Append(table(d), "99999999999\tToo far"), "bad id '99999999999'");
         }},
        {"id not a number",
         [&](const fs::path& d) { return At(kFile, Append(table(d), "1O47\tBack"), "bad id '1O47'"); }},
        {"non-UTF-8 bytes",
         [&](const fs::path& d) {
             return At(kFile, SetLine(table(d), 2, "5\tSea \xff animal"), "not UTF-8");
         }},
        {"UTF-16 surrogate",
         [&](const fs::path& d) { return At(kFile, Append(table(d), "90001\t\xed\xa0\x80"), "not UTF-8"); }},
        {"over-long line",
         [&](const fs::path& d) {
             return At(kFile, Append(table(d), "90001\t" + std::string(5000, 'x')), "line longer than 4096");
         }},
        {"over-long comment line",
         [&](const fs::path& d) {
             // The length limit applies to comments too, although their text is not used.
             return At(kFile, Append(table(d), "# " + std::string(5000, '-')), "line longer than 4096");
         }},
        {"NUL in a text",
         [&](const fs::path& d) {
             // The length 16 is needed because a plain literal would end at the NUL: 5 digits, a
             // tab, "Sea", the NUL and "animal". The nine bytes before the NUL make it column 10.
             return At(kFile, Append(table(d), std::string("90001\tSea\0animal", 16)),
                       "a control character (byte 0x00) at column 10");
         }},
        {"a control byte in a text",
         [&](const fs::path& d) {
             // 0x1B begins a terminal escape sequence. The message gives the byte as a number, and
             // the column is 10 for the same reason as in the case above.
             return At(kFile, Append(table(d), "90001\tSea\x1b[31manimal"),
                       "a control character (byte 0x1B) at column 10");
         }},
    };
    Expect(cases, "run '" + (root / "ok.scenario").string() + "'");
}

// Breaks the text of the catalogue: its folder, its files, then each kind of field in a row.
// Pictures have their own test, PngAtlas.
TEST_F(BadData, SheetCatalogue) {
    const char* kFile = "sheets/common.tsv";
    auto common = [](const fs::path& data) { return data / "sheets" / "common.tsv"; };
    const std::vector<Case> cases = {
        {"folder missing",
         [&](const fs::path& d) {
             // This also removes the atlas fixture that FreshData put in, so there is no catalogue
             // left to load.
             fs::remove_all(d / "sheets");
             return std::string("sheets: cannot be read");
         }},
        {"folder empty",
         [&](const fs::path& d) {
             fs::remove_all(d / "sheets");
             fs::create_directory(d / "sheets");
             return std::string("sheets: holds no catalogue file (*.tsv)");
         }},
        {"file empty",
         [&](const fs::path& d) {
             // The fixture's catalogue still has entries, so this shows that emptiness is judged
             // file by file and not over the folder.
             Write(common(d), "");
             return std::string(kFile) + ": holds no entries";
         }},
        {"cut inside its last line",
         [&](const fs::path& d) {
             std::string text = ReadFile(common(d));
             Write(common(d), text.substr(0, text.size() - 3));
             return At(kFile, LineCount(text), "the last line has no line end; the file may be cut short");
         }},
        {"frame with a word missing",
         [&](const fs::path& d) {
             // One size is left out, which puts the colour where H belongs. The answer is the form
             // of the whole entry, not a complaint about one word.
             return At(kFile, Append(common(d), "frame icons 90 32 #90be6d"),
                       "expected: frame SHEET INDEX W H #RRGGBB [SX SY]");
         }},
        {"frame with one atlas word",
         [&](const fs::path& d) {
             // SX and SY come as a pair, so a single number after the colour is an incomplete
             // entry.
             return At(kFile, Append(common(d), "frame icons 90 32 32 #90be6d 4"),
                       "expected: frame SHEET INDEX W H #RRGGBB [SX SY]");
         }},
        {"animation with a number for a role",
         [&](const fs::path& d) {
             // Unlike the frame above, an animation with one number after its colour has that
             // number read as a role, hence the different message.
             return At(kFile, Append(common(d), "anim swirl 4 8 64 64 #ff0000 1"), "unknown role '1'");
         }},
        {"unknown role",
         [&](const fs::path& d) {
             // The message lists the roles in full and in order, so adding or renaming a role
             // means changing this text as well.
             return At(kFile, SetLine(common(d), 2, "frame icons 0 32 32 #90be6d iconn \U0001FA99"),
                       "unknown role 'iconn' (background, sea, panel, button, icon, gauge, badge, title, "
                       "ring, bubble, art, dialog, card, plate or disabled)");
         }},
        {"frame without a role",
         [&](const fs::path& d) {
             return At(kFile, SetLine(common(d), 3, "frame icons 1 32 32 #4cc9f0"), "icons/1 has no role");
         }},
        {"glyph no installed font renders",
         [&](const fs::path& d) {
             // U+F0000 lies in a private-use plane, where Unicode assigns no characters, so an
             // ordinary font has nothing to draw for it.
             return At(kFile, SetLine(common(d), 4, "frame icons 3 32 32 #f9c74f icon \U000F0000"),
                       "the glyph '\U000F0000' does not render with an installed font");
         }},
        {"unknown entry",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "sprite icons 0"),
                       "unknown entry 'sprite' (frame, anim or atlas)");
         }},
        {"frame defined twice",
         [&](const fs::path& d) {
             // Sheet and index alone make the clash; the row need not be otherwise equal. The
             // expected text stops at "at", leaving the place of the first definition open.
             return At(kFile, Append(common(d), "frame icons 0 33 32 #90be6d"),
                       "frame icons/0 already defined at");
         }},
        {"animation defined twice",
         [&](const fs::path& d) {
             // The first line takes the name and the second clashes with it, so the line number
             // expected is the second's. The atlas case below is built the same way.
             Append(common(d), "anim swirl 4 8 64 64 #ff0000");
             return At(kFile, Append(common(d), "anim swirl 4 8 64 64 #ff0000"),
                       "animation swirl already defined at");
         }},
        {"two atlases for a sheet",
         [&](const fs::path& d) {
             Append(common(d), "atlas swirl a.png");
             return At(kFile, Append(common(d), "atlas swirl b.png"), "sheet swirl already has an atlas");
         }},
        {"size zero",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "frame icons 90 0 32 #90be6d"), "bad size '0 32'");
         }},
        {"size out of range",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "frame icons 90 32 20000 #90be6d"), "bad size '32 20000'");
         }},
        {"size not finite",
         [&](const fs::path& d) {
             // Standard number parsers accept "inf", so it takes a check for finite values to
             // refuse it. The message quotes both size words, whichever of them is wrong.
             return At(kFile, Append(common(d), "frame icons 90 inf 32 #90be6d"), "bad size 'inf 32'");
         }},
        {"negative frame index",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "frame icons -1 32 32 #90be6d"), "bad frame index '-1'");
         }},
        {"frame index out of range",
         [&](const fs::path& d) {
             // 4294967296 is 2^32. Cut to 32 bits it would become 0 and quietly mean icons/0.
             return At(kFile, Append(common(d), "frame icons 4294967296 32 32 #90be6d"),
                       "bad frame index '4294967296'");
         }},
        {"negative atlas position",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "frame icons 90 32 32 #90be6d -4 0"),
                       "bad atlas position '-4 0'");
         }},
        {"no frames per second",
         [&](const fs::path& d) {
             // The frame count comes first and the rate second: 4 frames at 0 per second. The next
             // case puts the bad number in the count instead.
             return At(kFile, Append(common(d), "anim swirl 4 0 64 64 #ff0000"), "bad frames per second '0'");
         }},
        {"too many animation frames",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "anim swirl 100000 8 64 64 #ff0000"),
                       "bad frame count '100000'");
         }},
        {"bad colour",
         [&](const fs::path& d) {
             // Five hex digits where six are needed.
             return At(kFile, Append(common(d), "frame icons 90 32 32 #90be6"), "bad colour '#90be6'");
         }},
        {"non-UTF-8 bytes",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "frame ic\xf5ns 90 32 32 #90be6d"), "not UTF-8");
         }},
        {"over-long line",
         [&](const fs::path& d) {
             return At(kFile, Append(common(d), "# " + std::string(5000, '-')), "line longer than 4096");
         }},
        {"a control byte in a sheet name",
         [&](const fs::path& d) {
             // "frame ic" takes eight bytes, so the control byte is at column 9. The escape ends
             // before the 'o', which is not a hex digit.
             return At(kFile, Append(common(d), "frame ic\x01ons 90 32 32 #90be6d"),
                       "a control character (byte 0x01) at column 9");
         }},
        {"a folder named like a catalogue file",
         [&](const fs::path& d) {
             // The folder's name matches *.tsv and a good catalogue lies inside it. It must be
             // reported as a folder, neither skipped nor searched.
             fs::create_directory(d / "sheets" / "x.tsv");
             fs::copy(common(d), d / "sheets" / "x.tsv" / "common.tsv");
             return std::string("sheets/x.tsv: cannot be read (it is a folder, not a file)");
         }},
        {"a loop of links",
         [&](const fs::path& d) {
             // The link's target is its own name, resolved in its own folder, so following it
             // never arrives at a file and the system gives up with this reason.
             fs::create_symlink("loop.tsv", d / "sheets" / "loop.tsv");
             return std::string("sheets/loop.tsv: cannot be read (too many levels of symbolic links)");
         }},
    };
    Expect(cases, "run '" + (root / "ok.scenario").string() + "'");
}

// Rewrites the 4-byte big-endian word at `at` and the check of the chunk holding it, as a tool would that
// writes a well-formed PNG with a bad number in it.
void PatchPngWord(std::string& png, size_t at, uint32_t value, size_t chunk, size_t length) {
    // Most significant byte first: i = 0 shifts by 24, i = 3 by 0. The caller gives the offset of
    // the chunk's length field in `chunk` and its data size in `length`; neither is checked
    // against the string.
    for (int i = 0; i < 4; ++i) png[at + i] = char(value >> (24 - 8 * i));
    uint32_t c = 0xFFFFFFFFu;
    // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, and the CRC covers
    // type and data but not the length. For the header chunk at 8 with 13 data bytes the loop
    // covers bytes 12 to 28, and the result goes to 29 to 32.
    for (size_t i = chunk + 4; i < chunk + 8 + length; ++i) {
        c ^= uint8_t(png[i]);
        // CRC-32 one bit at a time, lowest bit first, which is why the polynomial is in its
        // reflected form. Starting from all ones and inverting at the end belong to the same
        // definition.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) png[chunk + 8 + length + i] = char(c >> (24 - 8 * i));
}

// Breaks the picture while the catalogue stays good, then the catalogue's path and positions while
// the picture stays good. Where PatchPngWord is used the chunk's check is right again, so the
// command must notice the bad value itself.
TEST_F(BadData, PngAtlas) {
    const char* kFile = "sheets/zz_art.tsv";
    auto png = [](const fs::path& data) { return data / "sheets" / "art.png"; };
    auto catalogue = [](const fs::path& data) { return data / "sheets" / "zz_art.tsv"; };
    const std::string atlas_at = At(kFile, 2, "atlas ");
    const std::vector<Case> cases = {
        {"missing",
         [&](const fs::path& d) {
             fs::remove(png(d));
             return atlas_at + png(d).string() + " cannot be read";
         }},
        {"empty",
         [&](const fs::path& d) {
             Write(png(d), "");
             return atlas_at + png(d).string() + " is empty";
         }},
        {"not a PNG",
         [&](const fs::path& d) {
             Write(png(d), "frame art 0 8 8 #ff0000\n");
             return atlas_at + png(d).string() + " is not a PNG file";
         }},
        {"cut short",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             // The closing IEND chunk takes 12 bytes, so dropping 20 also cuts into the chunk
             // before it.
             Write(png(d), bytes.substr(0, bytes.size() - 20));
             return atlas_at + png(d).string() + " is cut short";
         }},
        {"cut after its signature",
         [&](const fs::path& d) {
             // A PNG signature is 8 bytes long, so the file is still recognised as a PNG but has
             // no chunk at all.
             Write(png(d), ReadFile(png(d)).substr(0, 8));
             return atlas_at + png(d).string() + " is cut short";
         }},
        {"a damaged byte",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             // Flips one bit and leaves the stored CRC alone, so the mismatch is what gets
             // reported.
             bytes[45] = char(bytes[45] ^ 0x10); // inside the image data
             Write(png(d), bytes);
             return atlas_at + png(d).string() + " is damaged (its IDAT chunk fails its check)";
         }},
        {"width zero",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             // The width is at offset 16: 8 bytes of signature, then the header chunk's length and
             // type at 4 bytes each. The height follows at 20.
             PatchPngWord(bytes, 16, 0, 8, 13);
             Write(png(d), bytes);
             return atlas_at + png(d).string() + " has a size out of range (0 x 8)";
         }},
        {"width out of range",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             PatchPngWord(bytes, 16, 100000, 8, 13);
             Write(png(d), bytes);
             return atlas_at + png(d).string() + " has a size out of range (100000 x 8)";
         }},
        {"a device named as the atlas",
         [&](const fs::path& d) {
             // /dev/zero never reaches an end, so reading it whole would not finish; it has to be
             // refused for the kind of file it is.
             fs::create_symlink("/dev/zero", d / "sheets" / "zero.png");
             SetLine(catalogue(d), 2, "atlas\tbad_data_art\tzero.png");
             return atlas_at + (d / "sheets" / "zero.png").string() +
                    " cannot be read (it is not a plain file but a device, a pipe or a socket)";
         }},
        {"a size its data does not hold",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             PatchPngWord(bytes, 20, 16, 8, 13); // 16 x 16, with the rows of 16 x 8
             Write(png(d), bytes);
             return atlas_at + png(d).string() + " cannot be decoded";
         }},
        {"garbage image data",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             // The image chunk starts at 33 and its data at 41, after length and type. Its CRC is
             // made to fit the new bytes, so the failure shows up in decompression and not in the
             // chunk check.
             PatchPngWord(bytes, 41, 0x12345678, 33, 25); // the start of the compressed rows
             Write(png(d), bytes);
             return atlas_at + png(d).string() + " cannot be decoded";
         }},
        {"as large as a PNG can say",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             PatchPngWord(bytes, 16, 32767, 8, 13);
             // The second call computes the CRC over both new numbers. At 32767 x 32767 the
             // picture would have 1,073,676,289 pixels, more than 4 GB at four bytes each, so the
             // header alone must be enough to refuse it.
             PatchPngWord(bytes, 20, 32767, 8, 13);
             Write(png(d), bytes);
             return atlas_at + png(d).string() + " has a size out of range (32767 x 32767)";
         }},
        {"a file larger than an atlas may be",
         [&](const fs::path& d) {
             std::string bytes = ReadFile(png(d));
             Write(png(d), bytes);
             // 100 << 20 is 104,857,600 bytes, above the limit of 64 MB. The picture at the front
             // is still whole, so size is the reason for the refusal.
             fs::resize_file(png(d), 100 << 20); // sparse: takes no room
             return atlas_at + png(d).string() + " cannot be read (it is larger than 64 MB)";
         }},
        {"an absolute path",
         [&](const fs::path& d) {
             // The copy is a good picture that can be read, so what is refused is the form of its
             // path.
             fs::copy(png(d), d.parent_path() / "outside.png");
             SetLine(catalogue(d), 2, "atlas\tbad_data_art\t" + (d.parent_path() / "outside.png").string());
             return At(kFile, 2,
                       "atlas '" + (d.parent_path() / "outside.png").string() +
                           "' must be a path relative to its catalogue file");
         }},
        {"a path leaving the data folder",
         [&](const fs::path& d) {
             // The case before left a file of this name under root, which FreshData does not
             // clear; without overwrite_existing the copy would throw.
             fs::copy(png(d), d.parent_path() / "outside.png", fs::copy_options::overwrite_existing);
             // Read from sheets/, the first ".." reaches the data folder and the second its
             // parent, where the picture really exists.
             SetLine(catalogue(d), 2, "atlas\tbad_data_art\t../../outside.png");
             return At(kFile, 2, "atlas '../../outside.png' lies outside the data folder");
         }},
        {"frame outside the atlas",
         [&](const fs::path& d) {
             // 8 pixels wide from x = 12 ends at 20, past the atlas width of 16.
             return At(kFile, SetLine(catalogue(d), 4, "frame\tbad_data_art\t1\t8\t8\t#40c040\t12\t0"),
                       "frame bad_data_art/1 lies outside its atlas (16 x 8)");
         }},
        {"animation longer than its strip",
         [&](const fs::path& d) {
             // Three frames of 8 side by side need 24 pixels, and the strip has 16.
             return At(kFile, SetLine(catalogue(d), 6, "anim\tbad_data_swim\t3\t4\t8\t8\t#ff4040"),
                       "animation bad_data_swim lies outside its atlas (16 x 8)");
         }},
    };
    Expect(cases, "run '" + (root / "ok.scenario").string() + "'");
}

// Here the data is good and the scenario is broken. Messages name the scenario by the path given
// on the command line, then the line and the offending word in quotes.
TEST_F(BadData, ScenarioFiles) {
    fs::path file = root / "bad.scenario";
    const std::string at = file.string() + ":";
    struct ScenarioCase {
        const char* name;
        std::string text; // "\x01": no file at all
        std::string expected;
    };
    // Where no single word is to blame, the quoted part names a place: "line" for bad UTF-8,
    // "column 4097" for the first byte past the limit of 4096. The time case is one millisecond
    // over its limit.
    const std::vector<ScenarioCase> cases = {
        {"missing", "\x01", file.string() + ": cannot be read (there is no such file)"},
        {"empty", "", file.string() + ": holds no command"},
        {"comments only", "# to do\n\n", file.string() + ": holds no command"},
        {"cut inside a name", "boot\nstate GS_VIEW_BASE true\nexpect top TAG_BASEMENU_UND",
         at + "3: \"TAG_BASEMENU_UND\": TAG must be a whole number or one of the TAG_ names"},
        {"cut inside a quote", "boot\nexpect text TAG_SHOP 500 \"Coin",
         at + "2: \"\"Coin\": the quote is not closed"},
        {"a word missing", "boot\npush\n", at + "2: \"push\": TAG is missing"},
        {"a word too many", "boot\ntick 16 32\n", at + "2: \"32\": unexpected word"},
        {"unknown command", "boot\nteleport 3\n", at + "2: \"teleport\": unknown command"},
        {"tag out of range", "boot\npush 99999999999\n",
         at + "2: \"99999999999\": TAG must be a whole number"},
        {"time out of range", "boot\ntick 3600001\n",
         at + "2: \"3600001\": MS must be at most 3600000 (an hour)"},
        {"negative time", "boot\ntick -16\n", at + "2: \"-16\": MS must not be negative"},
        {"screen of no size", "screen 0 640\nboot\n", at + "1: \"0\": W must be above 0"},
        {"not a finite number", "boot\ntouch nan 0\n", at + "2: \"nan\": X must be a finite number"},
        {"non-UTF-8 bytes", "boot\necho caf\xe9\n", at + "2: \"line\": not UTF-8"},
        {"over-long line", "boot\necho " + std::string(5000, 'x') + "\n",
         at + "2: \"column 4097\": line longer than 4096 bytes"},
    };
    for (const ScenarioCase& c : cases) {
        // Clears the previous case's file, so that a case marked as having no file really runs
        // without one.
        fs::remove(file);
        if (c.text != "\x01") Write(file, c.text);
        Ran ran = Reefui("run '" + file.string() + "'", FreshData());
        EXPECT_EQ(ran.status, 2) << c.name << "\n" << ran.out << ran.err;
        EXPECT_NE(ran.err.find(c.expected), std::string::npos)
            << c.name << ": expected \"" << c.expected << "\" in:\n"
            << ran.err;
        std::printf("  %-34s %s", c.name, ran.err.c_str());
    }
}

// A scenario is read as the data is: a plain file, or a message that says what it is instead.
TEST_F(BadData, ScenarioFilesThatAreNotFiles) {
    // The link gets a bare file name as its target, which resolves in root and so leads back to
    // the link itself.
    const fs::path fifo = root / "pipe.scenario", loop = root / "loop.scenario";
    // ASSERT, because without the pipe its case would report a missing file and test something
    // else.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(loop.filename(), loop);
    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {"/dev/null", "it is not a plain file but a device, a pipe or a socket"},
        {fifo, "it is not a plain file but a device, a pipe or a socket"},
        {loop, "too many levels of symbolic links"},
    };
    // One copy serves all three cases, since none of them changes the data.
    const fs::path data = FreshData();
    for (const auto& c : cases) {
        // A pipe with no writer would keep the reader waiting: the time is bounded for the record.
        Ran ran = Reefui("run '" + c.path.string() + "'", data, "timeout 20 ");
        // When its time runs out, timeout exits with 124, so a reader stuck on the pipe fails here
        // instead of hanging the test.
        EXPECT_EQ(ran.status, 2) << c.path;
        const std::string expected = c.path.string() + ": cannot be read (" + c.why + ")";
        EXPECT_NE(ran.err.find(expected), std::string::npos) << expected << " in:\n" << ran.err;
        std::printf("  %-34s %s", c.path.filename().c_str(), ran.err.c_str());
    }
}

// Every command that reads the data stops the same way.
TEST_F(BadData, EveryCommandThatReadsTheDataStopsWithStatusTwo) {
    // One command line for each way into the data, with their output paths under root so that
    // TearDown removes anything they write.
    const std::vector<std::string> commands = {
        "run '" + (root / "ok.scenario").string() + "'",
        "dump TAG_SHOP",
        "shot GS_VIEW_BASE '" + (root / "shot.png").string() + "'",
        "tour --out '" + (root / "tour").string() + "'",
    };
    for (const std::string& command : commands) {
        fs::path data = FreshData();
        // Relies on the shipped table already having id 1047; the appended row is then the second
        // definition, and its line number is the one expected.
        size_t line = Append(data / "strings" / "en.tsv", "1047\tBack again");
        Ran ran = Reefui(command, data);
        EXPECT_EQ(ran.status, 2) << command << "\n" << ran.out << ran.err;
        EXPECT_NE(ran.err.find(At("strings/en.tsv", line, "id 1047 defined twice")), std::string::npos)
            << command << "\n"
            << ran.err;
        // The data must be refused before any drawing: a picture left behind would be a screen
        // built on a broken table.
        EXPECT_FALSE(fs::exists(root / "shot.png")) << command;
    }
}

// Paths are judged by their text, against the catalogue's folder /data/sheets. "../art/x.png"
// becomes /data/art/x.png and is inside; "sub/../../../art.png" becomes /art.png and is not. An
// absolute path is refused even when it points inside, and so is the data folder itself.
TEST(DataText, AnAtlasLiesInTheDataFolderByItsNormalName) {
    const struct {
        const char* file;
        bool inside;
    } cases[] = {
        {"art.png", true},
        {"sub/../art.png", true},
        {"../sheets/art.png", true},
        {"../art/x.png", true},
        {"../../art.png", false},
        {"sub/../../../art.png", false},
        {"/data/sheets/a.png", false},
        {"..", false},
        {"../..", false},
    };
    for (const auto& c : cases) {
        // A new catalogue for each case, because a second atlas for sheet "s" would be refused as
        // a duplicate whatever its path.
        reef::SheetCatalogue catalogue;
        catalogue.SetDataFolder("/data");
        std::string error;
        // SetDataFolder has to come first, as it sets the bounds the path is held to. The "\n"
        // matters too: a last line without its end counts as cut short.
        const bool ok =
            catalogue.Parse(std::string("atlas s ") + c.file + "\n", "/data/sheets/a.tsv", &error);
        EXPECT_EQ(ok, c.inside) << c.file << ": " << error;
    }
}

// Tests both sides of each limit: U+D7FF passes and the surrogate U+D800 fails, U+10FFFF passes
// and U+110000 fails. The overlong forms spell a low code point such as '/' in more bytes than it
// needs.
TEST(DataText, Utf8IsCheckedToTheLetter) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xa0", true}, // 2, 3 and 4 bytes
        {"\xed\x9f\xbf", true},                              // the last before the surrogates
        {"\xf4\x8f\xbf\xbf", true},                          // U+10FFFF
        {"\xc0\xaf", false},                                 // overlong, 2 bytes
        {"\xe0\x80\xaf", false},                             // overlong, 3 bytes
        {"\xf0\x80\x80\xaf", false},                         // overlong, 4 bytes
        {"\xed\xa0\x80", false},                             // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", false},                         // beyond U+10FFFF
        {"\xe2\x82", false},                                 // cut inside a letter
        {"\x80", false},                                     // a continuation alone
    };
    for (const auto& c : cases) EXPECT_EQ(reef::ValidUtf8(c.bytes), c.valid) << c.bytes;
}

} // namespace

namespace {

// reefui shot --check as a person runs it: a clean screen passes, a finding is named on standard error
// with status 1, and a malformed table of kept looks stops the command naming its file and line.
TEST_F(BadData, ShotCheckNamesWhatItFindsAndRefusesABadTableOfKeptLooks) {
    const std::string shot = "shot GS_VIEW_SOCIAL '" + (root / "social.png").string() + "' --check";
    // One copy serves the whole test and is changed step by step, so the order of the steps
    // matters.
    fs::path data = FreshData();
    Ran clean = Reefui(shot, data);
    EXPECT_EQ(clean.status, 0) << clean.err;

    // The title listed as a placeholder: the check finds it still shown.
    Append(data / "layout" / "placeholders.txt", "Neighbour list");
    Ran found = Reefui(shot, data);
    // Status 1 means the screen was drawn and something was found on it; 2 is kept for input that
    // cannot be used.
    EXPECT_EQ(found.status, 1);
    EXPECT_NE(found.err.find("placeholder TAG_SOCIAL 0 ("), std::string::npos) << found.err;
    EXPECT_NE(found.err.find("--check: 1 layout finding"), std::string::npos) << found.err;

    // Kept on purpose, it is no finding.
    size_t row = Append(data / "layout" / "kept.tsv", "*\tplaceholder\tTAG_SOCIAL\t0\tfor the test");
    // The placeholder list still holds the title, so it is the kept row alone that brings the
    // status back to 0.
    EXPECT_EQ(Reefui(shot, data).status, 0);

    // One letter too many in the kind. The row must be refused, not read as a row that matches
    // nothing.
    SetLine(data / "layout" / "kept.tsv", row, "*\tplaceholders\tTAG_SOCIAL\t0\tfor the test");
    Ran bad = Reefui(shot, data);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("kept.tsv:" + std::to_string(row) + ": 'placeholders' is not a finding kind"),
              std::string::npos)
        << bad.err;

    // Numbers beyond an int, as a tag or an id, and tag names that are none, are refused where they are
    // written, not at the check.
    // The table takes the line checks of every data file; a definition name mistyped would keep nothing,
    // silently, and one far longer than any name is answered without a search for the closest.
    const std::string pasted = "g_shop" + std::string(3994, 'p');
    // Each pair gives the tag and id cells and the error they cause. The control byte is at column
    // 25 because "*", "placeholder" and their tabs take 14 bytes and TAG_SOCIAL 10. The pasted
    // name of 4000 letters makes a line of 4029 bytes, under the limit of 4096, so the name check
    // answers it; the "\n" in its message proves that no suggestion follows.
    for (const auto& [cells, said] : std::vector<std::pair<std::string, std::string>>{
             {"TAG_SOCIAL\t99999999999", "'99999999999' is not an element id"},
             {"99999999999\t0", "'99999999999' is not a tag number"},
             // A tag name mistyped would keep nothing, silently.
             {"TAG_SOCAIL\t0", "'TAG_SOCAIL' is not a tag (did you mean TAG_SOCIAL?)"},
             {"TAG_SOCIAL\x01\t0", "a control character (byte 0x01) at column 25"},
             {"TAG_SOCIAL\t0 " + std::string(4096, '0'), "line longer than 4096"},
             {"g_shopp\t0",
              "'g_shopp' is no TAG_ name, tag number or definition name (did you mean g_shop?)"},
             {pasted + "\t0", "'" + pasted + "' is no TAG_ name, tag number or definition name\n"}}) {
        // Replaces the row of the previous round, so the table has one bad line at a time and its
        // number stays `row`.
        SetLine(data / "layout" / "kept.tsv", row, "*\tplaceholder\t" + cells + "\tfor the test");
        Ran far = Reefui(shot, data);
        EXPECT_EQ(far.status, 2) << cells;
        EXPECT_NE(far.err.find("kept.tsv:" + std::to_string(row) + ": " + said), std::string::npos)
            << far.err;
    }
}

} // namespace
