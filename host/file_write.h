// Writing the program's files: whole or not at all, and only where a plain file may stand.
//
// Every file the program writes (a picture, a report, a recording) goes to a new temporary file beside its
// path and is renamed over it once whole, so a reader never sees half of one and a full disk leaves the
// earlier file as it was. A path may hold nothing yet, a plain file, or a symbolic link (the link is
// replaced, never followed); a folder, a device, a pipe or a socket there is refused, since renaming over
// it would put a plain file where the machine keeps something else (`/dev/null` included).
#pragma once

#include <string>
#include <string_view>

namespace reef {

/// Why no file may be written at `path` ("it is a folder, not a file", ...), or nothing when it may.
std::string WriteTargetProblem(const std::string& path);

/// One file being written: Open makes the temporary file, Write adds to it, Commit renames it into place.
/// Destroyed uncommitted, it removes the temporary file. Errors read "PATH: cannot be written (why)".
class FileWriter {
  public:
    explicit FileWriter(std::string path) : path_(std::move(path)) {}
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool Open(std::string* error);
    /// False once a write has failed; the reason is kept for Commit.
    bool Write(std::string_view bytes);
    /// Closes the file and renames it over the path; false with the reason of the first failure.
    bool Commit(std::string* error);

  private:
    bool Fail(std::string* error, const std::string& why);
    void Abandon();

    std::string path_, temp_;
    int fd_ = -1;
    int slot_ = -1;       // its place among the temporary files a signal removes
    int write_errno_ = 0; // the first failed write's errno
};

/// Writes `bytes` to `path` through a FileWriter.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error);

/// Creates `path` as a new empty plain file, failing when anything is there already: how a free name is
/// claimed so that two writers choosing at once never pick the same one. False also when it cannot be made.
bool ClaimNewFile(const std::string& path);

/// Removes every temporary file still being written. Safe in a signal handler: a program that stops on a
/// signal leaves none behind.
void RemoveTemporaryFiles();

} // namespace reef
