// Files the tests read back whole: what a command wrote, a data file to edit.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace reef::tests {

/// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace reef::tests
