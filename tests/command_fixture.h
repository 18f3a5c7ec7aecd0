// A folder of its own for each test that runs the reefui command as a user runs it, and the run itself.
#pragma once

#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace reef::tests {

struct Ran {
    int status;
    std::string out, err;
};

/// Each test in a fresh folder below the temporary one, named after the suite's `prefix` and the test.
class CommandFolder : public ::testing::Test {
  protected:
    explicit CommandFolder(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (prefix_ + std::string(info->name()) + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // `reefui ARGS` in the folder, after the shell words `before` (a ulimit, a trap) and with the variables
    // `env` (CI unset otherwise), bounded in time so that a reader that blocks fails the test instead of
    // holding it; `merged`: standard error into the same file as standard output.
    Ran Reefui(const std::string& args, const std::string& before = "", const std::string& env = "",
               bool merged = false) {
        const std::filesystem::path out = root / "out.txt", err = root / "err.txt";
        const std::string command = "cd '" + root.string() + "' && " + before + " env -u CI " + env +
                                    " NO_COLOR= timeout 120 '" REEFUI_BIN "' " + args + " >'" + out.string() +
                                    "' " + (merged ? "2>&1" : "2>'" + err.string() + "'") + " </dev/null";
        const int raw = std::system(command.c_str());
        Ran ran{WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), ReadFile(out), ReadFile(err)};
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return ran;
    }

    std::filesystem::path root;

  private:
    std::string prefix_;
};

} // namespace reef::tests
