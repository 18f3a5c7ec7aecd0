// Faults found by trying the command hard: what its writers do with paths that are not plain files, what its
// readers do with pipes and huge pictures, how `run -j` learns a child's result and keeps its output, what
// a signal or a full disk leaves behind, and two windows saving a screenshot at once. The command runs as a
// user runs it; the machine runs as root, so no case leans on permissions.
#include "app/play.h"
#include "app/scenario.h"
#include "host/file_write.h"
#include "host/text_file.h"
#include "render/render.h"
#include "tests/command_fixture.h"
#include "tests/test_files.h"
#include "ui/bind_ui_files.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace reef::app {
namespace {

namespace fs = std::filesystem;
using reef::tests::Ran;
using reef::tests::ReadFile;

class Faults : public reef::tests::CommandFolder {
  protected:
    Faults() : CommandFolder("reefui_faults_") {}

    // A path of each kind that is no plain file: a pipe, a device (the one /dev/null is), a folder, a socket.
    std::vector<fs::path> NotPlainFiles(const std::string& stem) {
        const fs::path fifo = root / (stem + "-fifo.png"), device = root / (stem + "-device.png"),
                       folder = root / (stem + "-folder.png"), socket = root / (stem + "-socket.png");
        EXPECT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        EXPECT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        fs::create_directory(folder);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
        return {fifo, device, folder, socket};
    }

    static bool StillWhatItWas(const fs::path& path) {
        const fs::file_status s = fs::symlink_status(path);
        return fs::exists(s) && !fs::is_regular_file(s);
    }
};

std::string Untimed(const std::string& text) {
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("time ")) kept += line + "\n";
    return kept;
}

// --- Writers: only where a plain file may stand ----------------------------------------------------------

TEST_F(Faults, EveryWriterRefusesAPathThatIsNoPlainFile) {
    // Before, the PNG writer renamed its file over a device or a pipe (reefui shot ... /dev/full as root
    // replaced the machine's /dev/full), and the JUnit writer blocked on a pipe or wrote into the device.
    Write("p.scenario", "regist\n");
    for (const fs::path& path : NotPlainFiles("w")) {
        const std::string name = path.filename().string();
        Write("s/screen.scenario", "boot\nshot " + name + "\n");
        // `reefui shot`, a scenario's `shot` below --shots, and the JUnit report.
        for (const std::string& args :
             {"shot GS_VIEW_BASE " + name, std::string("run --shots . s/screen.scenario"),
              "run --junit " + name + " p.scenario"}) {
            const Ran ran = Reefui(args);
            EXPECT_EQ(ran.status, 2) << args << "\n" << ran.err;
            EXPECT_NE(ran.err.find(name + ": cannot be written (it is"), std::string::npos) << args << "\n"
                                                                                            << ran.err;
            EXPECT_TRUE(StillWhatItWas(path)) << args;
            EXPECT_EQ(ran.err.find("cannot write"), std::string::npos)
                << "the path is named once: " << ran.err;
        }
        // The window's recording is refused before the window opens, and blocks on no pipe.
        PlayOptions options;
        options.view = GS_VIEW_BASE;
        options.record = path.string();
        PlayWindow window(options);
        std::string error;
        EXPECT_FALSE(window.Start(&error)) << name;
        EXPECT_NE(error.find(path.string() + ": cannot be written (it is"), std::string::npos) << error;
        EXPECT_TRUE(StillWhatItWas(path));
    }
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(Faults, PicturesEndInPngSoThatNoScenarioIsWrittenOver) {
    // Before, `shot self.scenario` wrote the picture over the scenario file itself.
    const std::string self = "boot\nshot self.scenario\n";
    Write("self.scenario", self);
    Write("other.scenario", "boot\ncompare self.scenario\n");
    EXPECT_EQ(Reefui("run self.scenario").status, 2);
    EXPECT_EQ(Reefui("run --update other.scenario").status, 2);
    EXPECT_EQ(ReadFile(root / "self.scenario"), self);
    const Ran shot = Reefui("shot GS_VIEW_BASE self.scenario");
    EXPECT_EQ(shot.status, 2);
    EXPECT_EQ(ReadFile(root / "self.scenario"), self);
}

// --- Readers: no pipe, no huge picture -------------------------------------------------------------------

// A PNG's bytes with its header stating `w` x `h`, every chunk's check right, and no pixel for that size.
std::string PngStating(uint32_t w, uint32_t h) {
    auto crc = [](const std::string& bytes) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be(uint32_t(data.size())) + type + data + be(crc(type + data));
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", be(w) + be(h) + std::string("\x08\x06\0\0\0", 5)) +
           chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
}

TEST_F(Faults, EveryReaderRefusesAPipeAndAHugePictureAtOnce) {
    // Before, `compare fifo.png` waited forever, and a reference stating 20000 x 20000 was decoded (3.2 GB).
    const fs::path fifo = root / "fifo.png", huge = root / "huge.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    std::ofstream(huge, std::ios::binary) << PngStating(20000, 20000);
    struct Case {
        fs::path path;
        std::string why;
    } cases[] = {
        {fifo, "it is not a plain file but a device, a pipe or a socket"},
        {huge, "it has a size out of range (20000 x 20000)"},
    };
    for (const Case& c : cases) {
        render::Image image;
        std::string error;
        EXPECT_FALSE(render::ReadPng(c.path.string(), image, &error));
        EXPECT_EQ(error, c.path.string() + ": cannot be read (" + c.why + ")");
        Write("c.scenario", "boot\ncompare " + c.path.filename().string() + "\n");
        const Ran ran = Reefui("run c.scenario");
        EXPECT_EQ(ran.status, 2) << ran.err;
        EXPECT_NE(ran.err.find(c.path.filename().string() + ": cannot be read (" + c.why + ")"),
                  std::string::npos)
            << ran.err;
    }
    std::string error;
    EXPECT_FALSE(ReadWholeFile(fifo.string(), &error));
}

TEST_F(Faults, AReferenceOfAnotherSizeMarksNothingLargerThanTheScreen) {
    render::Image screen{4, 2, std::vector<uint32_t>(8, 0xFF000000u)},
        larger{40, 30, std::vector<uint32_t>(1200)};
    render::Image marked;
    const render::Comparison c = render::Compare(larger, screen, 16, &marked);
    EXPECT_FALSE(c.same_size);
    EXPECT_EQ(marked.width, 4);
    EXPECT_EQ(marked.height, 2);
}

// --- run -j: the child's result, its output, its descriptors ---------------------------------------------

TEST_F(Faults, AChildsResultIsItsOwnNeverALineItPrinted) {
    // Before, a child that printed the result line, enough after it to be flushed, and then died by
    // SIGKILL was PASS; one that exited without a word was "FAIL (error)" with no reason.
    const fs::path forger = Write("forger.sh", "#!/bin/sh\necho 'reefui-run-result 0 0 0.5'\n"
                                               "yes x | head -c 30000\nkill -KILL $$\n");
    const fs::path silent = Write("silent.sh", "#!/bin/sh\nexit 0\n");
    fs::permissions(forger, fs::perms::owner_all);
    fs::permissions(silent, fs::perms::owner_all);
    struct Case {
        fs::path program;
        std::string said;
    } cases[] = {
        {forger, ": the run was ended by SIGKILL\n"},
        {silent, ": the run ended without a result (status 0)\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        ScenarioRunner runner(out, err);
        runner.jobs = 2;
        runner.program = c.program.string();
        EXPECT_EQ(runner.RunFiles({"a.scenario", "b.scenario"}), 2);
        EXPECT_NE(out.str().find("FAIL a.scenario (error)"), std::string::npos) << out.str();
        EXPECT_NE(err.str().find("a.scenario" + c.said), std::string::npos) << err.str();
    }
}

TEST_F(Faults, ARunWithFewDescriptorsStartsWhatTheyAllow) {
    // Before, `ulimit -n 1024` and `-j 1024` over 700 files reported 192 of them "FAIL (error)" that
    // never ran.
    for (int i = 0; i < 24; ++i) Write("many/" + std::to_string(100 + i) + ".scenario", "regist\necho ran\n");
    const Ran ran = Reefui("run -j 64 many", "ulimit -n 32;");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("24 passed, 0 failed"), std::string::npos) << ran.out << ran.err;
}

TEST_F(Faults, OutputKeepsTheSerialOrderAcrossStreamsAndStaysBoundedInTheReport) {
    // Before, -j N gave a file's failures first and its echoes after, and every byte was held in memory.
    const std::string mixed =
        "regist\necho one\nexpect top TAG_SHOP\necho two\nexpect top TAG_INVEN\necho three\n";
    Write("o/a.scenario", mixed);
    Write("o/b.scenario", mixed);
    const Ran serial = Reefui("run -j 1 o", "", "", true);
    const Ran parallel = Reefui("run -j 2 o", "", "", true);
    EXPECT_EQ(Untimed(parallel.out), Untimed(serial.out));
    EXPECT_NE(serial.out.find("one\no/a.scenario:3: expected top TAG_SHOP"), std::string::npos) << serial.out;
    // A long output: the report keeps its first and last part, and says how much it left out.
    std::string loud = "regist\n";
    for (int i = 0; i < 8000; ++i) loud += "echo line " + std::to_string(i) + " of a long output to be cut\n";
    Write("loud/a.scenario", loud);
    Write("loud/b.scenario", "regist\n");
    for (const char* jobs : {"1", "2"}) {
        const Ran ran = Reefui(std::string("run -j ") + jobs + " --junit j.xml loud");
        EXPECT_EQ(ran.status, 0);
        EXPECT_NE(ran.out.find("line 7999 of"), std::string::npos) << "all of it is shown";
        const std::string xml = ReadFile(root / "j.xml");
        EXPECT_LT(xml.size(), 200u * 1024) << jobs;
        EXPECT_NE(xml.find("line 0 of"), std::string::npos);
        EXPECT_NE(xml.find("line 7999 of"), std::string::npos);
        EXPECT_NE(xml.find(" bytes left out ...]"), std::string::npos);
    }
}

// --- Signals and a full disk -----------------------------------------------------------------------------

TEST_F(Faults, AStopSignalEndsTheChildrenRemovesTemporaryFilesAndWritesTheReport) {
    // Before, SIGTERM orphaned the children, which kept writing; SIGINT left *.png.tmp-* files in --shots
    // and wrote no JUnit.
    std::string slow = "boot\n";
    for (int i = 0; i < 400; ++i) slow += "shot p" + std::to_string(i % 3) + ".png\n";
    for (int i = 0; i < 3; ++i) Write("slow/" + std::to_string(i) + ".scenario", slow);
    struct Case {
        const char* jobs;
        const char* signal;
        int status;
    } cases[] = {{"2", "TERM", 143}, {"1", "INT", 130}, {"2", "HUP", 129}};
    for (const Case& c : cases) {
        fs::remove_all(root / "shots");
        fs::remove(root / "j.xml");
        const std::string command = "cd '" + root.string() + "' && (env -u CI '" REEFUI_BIN "' run -j " +
                                    c.jobs +
                                    " --junit j.xml --shots shots slow >/dev/null 2>&1 </dev/null & pid=$!; "
                                    "sleep 1.5; kill -" +
                                    c.signal + " $pid; wait $pid; echo status $? >status.txt)";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(ReadFile(root / "status.txt"), "status " + std::to_string(c.status) + "\n") << c.signal;
        const std::string xml = ReadFile(root / "j.xml");
        EXPECT_NE(xml.find("interrupted"), std::string::npos) << c.signal << xml;
        // Nothing writes on once the run has ended, and no temporary file is left.
        auto times = [&] {
            std::map<std::string, fs::file_time_type> t;
            for (const auto& e : fs::directory_iterator(root / "shots")) {
                EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
                t[e.path().filename()] = e.last_write_time();
            }
            return t;
        };
        const auto before = times();
        usleep(700 * 1000);
        EXPECT_EQ(times(), before) << c.signal << ": a child writes on";
    }
}

TEST_F(Faults, AFullDiskLeavesNoHalfWrittenFileAndSaysWhy) {
    // Before, --junit on a full disk left a truncated XML and said only that it failed. The file size
    // limit (its signal ignored, so that the write fails) stands in for a full disk.
    std::string loud = "regist\n";
    for (int i = 0; i < 400; ++i) loud += "echo a line that makes the report longer than the disk allows\n";
    Write("loud.scenario", loud);
    const std::string full = "trap '' XFSZ; ulimit -f 8;";
    const Ran junit = Reefui("run --junit j.xml loud.scenario", full);
    EXPECT_EQ(junit.status, 2);
    EXPECT_NE(junit.err.find("j.xml: cannot be written (file too large)"), std::string::npos) << junit.err;
    EXPECT_FALSE(fs::exists(root / "j.xml"));
    std::ofstream(root / "kept.png") << "an earlier picture";
    const Ran shot = Reefui("shot GS_VIEW_BASE kept.png", full);
    EXPECT_EQ(shot.status, 2);
    EXPECT_NE(shot.err.find("kept.png: cannot be written (file too large)"), std::string::npos) << shot.err;
    EXPECT_EQ(ReadFile(root / "kept.png"), "an earlier picture");
    // Before, a tour that could not write its pictures ended with status 1, as one with a layout finding.
    const Ran tour = Reefui("tour --out t", full);
    EXPECT_EQ(tour.status, 2) << tour.err;
    EXPECT_NE(tour.err.find("t/01-logo.png: cannot be written (file too large)"), std::string::npos)
        << tour.err;
    for (const auto& e : fs::recursive_directory_iterator(root))
        EXPECT_EQ(e.path().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(Faults, AHangUpWhileRecordingWritesWhatWasRecorded) {
    // Before, SIGHUP during play --record left a recording of 0 bytes. The window runs under a virtual
    // display.
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no virtual display to be had";
    const std::string command = "cd '" + root.string() +
                                "' && timeout 120 xvfb-run -a sh -c \"'" REEFUI_BIN
                                "' play --view GS_VIEW_BASE --record rec.scenario >/dev/null 2>err.txt "
                                "</dev/null & pid=\\$!; sleep 3; kill -HUP \\$pid; wait \\$pid; "
                                "echo status \\$? >status.txt\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(root / "status.txt"), "status 129\n") << ReadFile(root / "err.txt");
    const std::string recorded = ReadFile(root / "rec.scenario");
    EXPECT_NE(recorded.find("\nstate GS_VIEW_BASE true\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nexpect stack TAG_GAME TAG_BASEMENU"), std::string::npos) << recorded;
    const Ran replay = Reefui("run rec.scenario");
    EXPECT_EQ(replay.status, 0) << replay.out << replay.err;
}

// --- F2 ---------------------------------------------------------------------------------------------------

TEST_F(Faults, AScreenshotClaimsItsNameSoAnotherWindowSavingAtOnceKeepsItsOwn) {
    // Before, a name was taken when no file had it and then written over whatever another window had just
    // saved there: two windows saving at once lost half their pictures.
    const render::Image image{2, 2, std::vector<uint32_t>(4, 0xFF336699u)};
    std::string error;
    bool raced = false;
    const std::string saved = SaveScreenshotIn(image, root.string(), &error, [&](const std::string& name) {
        if (raced) return;
        raced = true; // the other window takes this name between our look and our write
        std::ofstream(name) << "the other window's picture";
    });
    EXPECT_EQ(fs::path(saved).filename(), "reefui-002.png") << error;
    EXPECT_EQ(ReadFile(root / "reefui-001.png"), "the other window's picture");
    render::Image back;
    EXPECT_TRUE(render::ReadPng(saved, back, &error)) << error;
}

// --- The smaller ones -------------------------------------------------------------------------------------

TEST_F(Faults, SmallerFaultsEachALine) {
    // An ESC [ with no closing m swallowed system-out up to the next m.
    ScenarioRunner::FileReport report;
    report.path = "x.scenario";
    report.out = "cost \x1b[ 5 coins, kept as they came\n\x1b[31mred\x1b[0m\n";
    std::string error;
    ASSERT_TRUE(WriteJUnit((root / "j.xml").string(), {report}, 0, &error)) << error;
    const std::string xml = ReadFile(root / "j.xml");
    EXPECT_NE(xml.find("cost [ 5 coins, kept as they came\nred\n"), std::string::npos) << xml;

    // --junit '' wrote nothing, silently.
    Write("p.scenario", "regist\n");
    EXPECT_EQ(Reefui("run --junit '' p.scenario").status, 2);

    // CI=False and CI=off counted as CI, so a missing reference failed instead of being written.
    Write("r.scenario", "boot\ncompare r.png\n");
    for (const char* no : {"False", "off", "NO", "0"}) {
        fs::remove(root / "r.png");
        EXPECT_EQ(Reefui("run r.scenario", "", std::string("CI=") + no).status, 0) << no;
        EXPECT_TRUE(fs::exists(root / "r.png")) << no;
    }
    fs::remove(root / "r.png");
    EXPECT_EQ(Reefui("run r.scenario", "", "CI=yes").status, 1) << "any other word is CI";

    // --shots where no folder can be made said "No such file or directory".
    Write("s.scenario", "boot\nshot a.png\n");
    const Ran shots = Reefui("run --shots /sys/reefui-shots s.scenario");
    EXPECT_EQ(shots.status, 2);
    EXPECT_NE(shots.err.find("the folder /sys/reefui-shots cannot be made (operation not permitted)"),
              std::string::npos)
        << shots.err;

    // An earlier tour's picture cut short was called "not in the earlier tour".
    const fs::path cut = root / "earlier" / "01-logo.png";
    fs::create_directories(cut.parent_path());
    ASSERT_TRUE(render::WritePng({2, 2, std::vector<uint32_t>(4, 0xFF336699u)}, cut.string(), &error))
        << error;
    fs::resize_file(cut, fs::file_size(cut) / 2);
    const Ran against = Reefui("tour --out t --against earlier");
    EXPECT_EQ(against.status, 0) << against.err;
    EXPECT_NE(against.err.find("earlier/01-logo.png: cannot be read (it is cut short)"), std::string::npos)
        << against.err;
    const std::string html = ReadFile(root / "t" / "index.html");
    const size_t logo = html.find("<b>logo</b>");
    ASSERT_NE(logo, std::string::npos);
    const std::string figure = html.substr(logo, html.find("</figure>", logo) - logo);
    EXPECT_NE(figure.find("(the earlier picture could not be read)"), std::string::npos) << figure;
    EXPECT_EQ(figure.find("not in the earlier tour"), std::string::npos) << figure;
}

} // namespace
} // namespace reef::app
