/*
 * Writes a file by filling a temporary beside its path and renaming that over the path. A
 * FileWriter goes through Open, then Write, then Commit; failures in Open and Commit go through
 * Fail, which words the message and has Abandon undo what was begun. Write only keeps its errno,
 * which Commit then reports. Open also enters the temporary's path in a process-wide table of
 * slots, from which RemoveTemporaryFiles can unlink it without touching a FileWriter.
 */
#include "host/file_write.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reef {

namespace {

// Lower-cases the first letter because the text lands inside brackets: "No space left on device"
// reads "(no space left on device)".
std::string Why(int e) {
    std::string why = std::strerror(e);
    if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}

// The temporary files being written, where a signal handler can find them: fixed slots, each claimed by
// the flag before its path is written and read only while the flag is set.
constexpr int kSlots = 64;
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX];
};
Slot g_slots[kSlots];

int Remember(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        // A failed exchange stores true in `expected`, so it is set afresh for each slot.
        if (!g_slots[i].used.compare_exchange_strong(expected, true)) continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].ready = true;
        return i;
    }
    return -1; // more at once than the slots hold: that one is not removed on a signal
}

void Forget(int slot) {
    if (slot < 0) return;
    // `ready` falls before `used`, so whoever claims the slot next copies its path with `ready`
    // still false.
    g_slots[slot].ready = false;
    g_slots[slot].used = false;
}

} // namespace

std::string WriteTargetProblem(const std::string& path) {
    if (path.empty()) return "there is no file name";
    struct stat st {};
    // lstat judges a link itself, not what it points to.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : Why(errno);
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    return "it is not a plain file but a device, a pipe or a socket";
}

FileWriter::~FileWriter() {
    Abandon();
}

void FileWriter::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    Forget(slot_);
    slot_ = -1;
}

bool FileWriter::Fail(std::string* error, const std::string& why) {
    if (error) *error = path_ + ": cannot be written (" + why + ")";
    Abandon();
    return false;
}

bool FileWriter::Open(std::string* error) {
    if (std::string problem = WriteTargetProblem(path_); !problem.empty()) return Fail(error, problem);
    static std::atomic<unsigned> written{0};
    temp_ = path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written++);
    // Entered before the file exists, so a signal just after its creation already finds the path.
    slot_ = Remember(temp_);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        const int e = errno;
        temp_.clear(); // not ours to remove
        return Fail(error, Why(e));
    }
    write_errno_ = 0;
    return true;
}

bool FileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    // One call may take only part: of 10000 bytes, 4096 taken leaves 5904 for the next round. A
    // return of 0 counts as EIO, or the loop could spin.
    while (!bytes.empty() && write_errno_ == 0) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            write_errno_ = n < 0 ? errno : EIO;
            break;
        }
        bytes.remove_prefix(size_t(n));
    }
    return write_errno_ == 0;
}

bool FileWriter::Commit(std::string* error) {
    if (fd_ < 0) return Fail(error, "it was not opened");
    if (write_errno_ != 0) return Fail(error, Why(write_errno_));
    const int fd = fd_;
    // Cleared before closing, so that Abandon can't close the same descriptor twice.
    fd_ = -1;
    if (::close(fd) != 0) return Fail(error, Why(errno));
    // Looked at again: something other than a plain file may have been put there while it was written.
    if (std::string problem = WriteTargetProblem(path_); !problem.empty()) return Fail(error, problem);
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail(error, Why(errno));
    // With no name left, the destructor has nothing to unlink.
    temp_.clear();
    Forget(slot_);
    slot_ = -1;
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
    FileWriter writer(path);
    if (!writer.Open(error)) return false;
    // The result can be ignored: Commit fails with the kept errno.
    writer.Write(bytes);
    return writer.Commit(error);
}

bool ClaimNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void RemoveTemporaryFiles() {
    for (Slot& slot : g_slots)
        if (slot.used && slot.ready) ::unlink(slot.path);
}

} // namespace reef
