// Reading the host's data files: whole files, lines, UTF-8 checks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reef {

inline constexpr size_t kMaxDataLine = 4096;
/// The largest text data file (a string table, a catalogue file, a scenario): 16 MB.
inline constexpr size_t kMaxDataFile = size_t(16) << 20;

/// The file's bytes, or nothing with `error` set ("FILE: cannot be read (why)"). Only a plain file (a link
/// is followed) of at most `max_bytes` is read.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error,
                                         size_t max_bytes = kMaxDataFile);
/// The file's first `n` bytes (all of them when it is shorter), with the checks of ReadWholeFile but for
/// its size.
std::optional<std::string> ReadFileStart(const std::string& path, size_t n, std::string* error);

/// Calls `line(number, text)` for each line (without its end), counting from 1; stops when it answers
/// false.
template <class F> void ForEachLine(std::string_view text, F&& line) {
    size_t number = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (!line(++number, l)) return;
        pos = end + 1;
    }
}

bool ValidUtf8(std::string_view text);

/// What is wrong with a line of a data file, comment or not, or nothing: longer than kMaxDataLine, not
/// UTF-8, or holding a control character (any but a tab).
std::string LineProblem(std::string_view line);

} // namespace reef
