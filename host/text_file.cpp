#include "host/text_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reef {

namespace {

std::string Lower(std::string why) {
    if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}

// "1 MB", "64 MB", or the bytes when not a whole number of MB.
std::string Bytes(size_t n) {
    return n % (size_t(1) << 20) == 0 ? std::to_string(n >> 20) + " MB" : std::to_string(n) + " bytes";
}

// Reads the first `n` bytes of the plain file at `path` (all of them when it is shorter); a file larger than
// `max_size` is not read. The file is opened without waiting (a pipe with no writer would hold the open
// forever) and what was opened is looked at, not the path: a path checked and then opened could have been
// swapped for a pipe in between.
std::optional<std::string> ReadStart(const std::string& path, size_t n, uintmax_t max_size,
                                     std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path + ": cannot be read (" + why + ")";
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT) return fail("there is no such file");
        if (e == ELOOP) return fail("too many levels of symbolic links");
        if (e == ENXIO) return fail("it is not a plain file but a device, a pipe or a socket");
        return fail(Lower(std::strerror(e)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(Lower(std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail("it is not a plain file but a device, a pipe or a socket");
    const auto size = uintmax_t(st.st_size);
    if (size > max_size) return fail("it is larger than " + Bytes(size_t(max_size)));
    std::string bytes(size_t(std::min<uintmax_t>(size, n)), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return fail("reading it failed: " + Lower(std::strerror(errno)));
        if (r == 0) return fail("reading it failed: it ended early");
        got += size_t(r);
    }
    return bytes;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error, size_t max_bytes) {
    return ReadStart(path, max_bytes, max_bytes, error);
}

std::optional<std::string> ReadFileStart(const std::string& path, size_t n, std::string* error) {
    return ReadStart(path, n, UINTMAX_MAX, error);
}

bool ValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        // Overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
        unsigned char next = extra ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next >= 0xA0) || (c == 0xF0 && next < 0x90) ||
            (c == 0xF4 && next >= 0x90))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string LineProblem(std::string_view line) {
    if (line.size() > kMaxDataLine) return "line longer than " + std::to_string(kMaxDataLine);
    if (!ValidUtf8(line)) return "not UTF-8";
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", c);
            return std::string("a control character (byte ") + byte + ") at column " + std::to_string(i + 1);
        }
    }
    return {};
}

} // namespace reef
