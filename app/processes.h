// Child processes run side by side, their output delivered in the order of the commands: how `reefui run
// -j N` runs one process per scenario file (the registry's reference to the host is one per process).
//
// The protocol. A child writes records to descriptor 3, a channel of the parent's own: a tag byte ('o' its
// standard output, 'e' its standard error, 'r' its result), the length in four bytes (least significant
// first) and the bytes. Nothing a scenario prints can pass for a result, since all it prints travels inside
// records. What the child writes to its own standard output and error (a library's complaint, a sanitizer's
// report) is taken as standard error. Output reaches the parent's `record` callback in the order the child
// wrote it, and only once every earlier command has ended; until then it waits in a spool file, so the
// parent holds no more than a buffer per child. The children share a process group that the parent ends
// when asked to stop.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace reef::app {

/// The descriptor a child writes its records to.
inline constexpr int kChannelFd = 3;

struct ProcessEnd {
    bool started = true;     // false: it never ran (`problem` says why, or the run was stopped first)
    std::string problem;     // why it could not be started ("too many open files")
    int exit_status = -1;    // its exit status when it exited
    int signal = 0;          // the signal that ended it, or 0
    bool has_result = false; // it sent an 'r' record
    std::string result;      // that record's bytes
};

/// Runs each command (argv[0] a path to the program) with standard input empty, at most `jobs` at once
/// and no more than the open-file limit allows; `record(i, stream, bytes)` receives command i's output
/// ('o' or 'e') in order, then `end(i, how)` how it ended, command after command. Once `stop()` answers
/// true, the children are sent SIGTERM, the running ones are waited for and delivered, and the commands not
/// started are ended with `started` false.
void RunProcesses(const std::vector<std::vector<std::string>>& commands, int jobs,
                  const std::function<void(size_t, char, std::string_view)>& record,
                  const std::function<void(size_t, const ProcessEnd&)>& end,
                  const std::function<bool()>& stop);

/// The child's side of the channel: standard output and standard error as records on kChannelFd, in the
/// order written, a stream's bytes gathered until the other stream writes or a buffer fills.
class ChannelWriter {
  public:
    ChannelWriter();
    ~ChannelWriter();
    ChannelWriter(const ChannelWriter&) = delete;
    ChannelWriter& operator=(const ChannelWriter&) = delete;

    std::ostream& out() { return *out_; }
    std::ostream& err() { return *err_; }
    /// Sends what is gathered, then the result record.
    void Result(std::string_view result);

  private:
    class Buf;
    void Add(char stream, std::string_view bytes);
    void Send();
    void Record(char stream, std::string_view bytes);

    std::string pending_;
    char pending_stream_ = 0;
    std::unique_ptr<Buf> out_buf_, err_buf_;
    std::unique_ptr<std::ostream> out_, err_;
};

/// The path of the running program (from /proc/self/exe), or empty.
std::string ThisProgram();

/// "SIGKILL" for 9.
std::string SignalName(int signal);

} // namespace reef::app
