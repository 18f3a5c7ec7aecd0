/*
 * Runs commands as parallel child processes and hands their output to callbacks in command order;
 * the child's side of the record channel is here too. A Runner loops on one thread: it starts
 * children while there is room, polls their pipes, reaps those whose pipes have both closed, and
 * advances to the next command due. The child whose turn it is passes its output straight on,
 * while the others write theirs to temporary files that are replayed when their turn comes.
 * ChannelWriter frames bytes with the same five-byte header that Records and Replay parse, so a
 * change to the format must be made in all of them.
 */
#include "app/processes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <streambuf>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace reef::app {

namespace {

constexpr size_t kRecordBytes = 64 * 1024; // what a child gathers before it sends a record
constexpr size_t kLargestRecord = 1 << 20; // a longer one is no record of ours
constexpr int kFdsPerChild = 4;            // the channel, the stray output, the spool, one while starting

// The first letter is lowered so that the text can follow a colon. The cast matters because
// tolower is undefined for a negative char.
std::string Why(int e) {
    std::string why = std::strerror(e);
    if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}

// The length goes least significant byte first: 300 is 0x012C, so the four bytes are 2C 01 00 00.
// It has to fit in 32 bits.
void Header(char stream, size_t length, char out[5]) {
    out[0] = stream;
    for (int i = 0; i < 4; ++i) out[1 + i] = char((length >> (8 * i)) & 0xFF);
}

// Nothing here closes itself: moving a Child only copies the descriptors and the FILE pointer, so
// the Runner's methods must close each of them by hand.
struct Child {
    pid_t pid = -1;
    int channel = -1, stray = -1; // our ends; -1 once closed
    std::FILE* spool = nullptr;   // its output while an earlier command still runs
    std::string partial;          // the channel's bytes not yet a whole record
    bool live = false;            // its output goes straight to `record`
    ProcessEnd end;
};

// How many descriptors this process has open now.
int OpenDescriptors() {
    // The count includes the descriptor opendir itself holds, so it comes out one too high, which
    // errs towards fewer jobs. It is 0 when /proc cannot be read.
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

int Wait(pid_t pid, ProcessEnd& end) {
    int status = 0;
    // A signal handled by the parent can interrupt waitpid; without the retry the child would stay
    // unreaped and its status unknown.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return status;
}

bool OutOfDescriptors(int e) {
    return e == EMFILE || e == ENFILE;
}

// Keeps two positions in the command list: next_, the next command to start, and reported_, the
// one whose output is being handed on. Children may end in any order, but reported_ moves forward
// one command at a time.
class Runner {
  public:
    Runner(const std::vector<std::vector<std::string>>& commands,
           const std::function<void(size_t, char, std::string_view)>& record,
           const std::function<void(size_t, const ProcessEnd&)>& end)
        : commands_(commands), record_(record), end_(end) {}

    void Run(int jobs, const std::function<bool()>& stop) {
        // Within the open-file limit, so that no child fails to start for want of a descriptor.
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            // Eight descriptors are left over for the parent's other needs. With a limit of 1024
            // and 20 counted open, spare is 996, which allows 249 children; the inner max keeps at
            // least one job even when spare is negative.
            const long spare = long(limit.rlim_cur) - OpenDescriptors() - 8;
            jobs = int(std::min<long>(jobs, std::max<long>(1, spare / kFdsPerChild)));
        }
        jobs = std::max(1, jobs);
        bool stopping = false;
        while (reported_ < commands_.size()) {
            // Once stop() has answered true it is not asked again, and the signal is sent once.
            // The loop then goes on without starting anything until the running children have
            // closed their pipes and been reaped.
            if (!stopping && stop()) {
                stopping = true;
                // A negative pid signals the whole process group. The test for children matters
                // because the group's number may be reused once its last member has been reaped.
                if (group_ > 0 && !children_.empty()) kill(-group_, SIGTERM);
            }
            // Start comes last in the condition because it has effects. When it answers false,
            // next_ stays put and the same command is tried again after the next Poll.
            while (!stopping && next_ < commands_.size() && children_.size() < size_t(jobs) && Start(next_))
                ++next_;
            if (children_.empty() && (stopping || next_ >= commands_.size())) {
                // What never started ends now, in order.
                for (; reported_ < commands_.size(); ++reported_) {
                    auto it = children_done_.find(reported_);
                    if (it != children_done_.end()) {
                        Deliver(reported_, it->second);
                        children_done_.erase(it);
                        continue;
                    }
                    ProcessEnd never;
                    never.started = false;
                    end_(reported_, never);
                }
                break;
            }
            Poll();
            Advance();
        }
    }

  private:
    // Starts command i; false when it must wait for a descriptor to come free (a child still runs). A
    // command that cannot start at all is done at once, with the reason.
    bool Start(size_t i) {
        Child child;
        int stray[2] = {-1, -1}, channel[2] = {-1, -1};
        int failed = 0;
        // If the first pipe fails the second is not tried, and its ends stay -1, which the closing
        // loops below skip. Close-on-exec keeps one child from inheriting another's write ends,
        // which would hold that pipe open after its own child had ended.
        if (pipe2(stray, O_CLOEXEC) != 0 || pipe2(channel, O_CLOEXEC) != 0) failed = errno;
        // The spool is opened before the child is spawned, so that running out of descriptors
        // shows here, while the start can still be put off.
        if (!failed && !(child.spool = std::tmpfile())) failed = errno;
        if (!failed) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            // The copies dup2 makes are not close-on-exec, so these survive into the program while
            // the original pipe ends close. Both standard streams share one pipe, which keeps the
            // order the child wrote in.
            posix_spawn_file_actions_adddup2(&actions, stray[1], 1);
            posix_spawn_file_actions_adddup2(&actions, stray[1], 2);
            posix_spawn_file_actions_adddup2(&actions, channel[1], kChannelFd);
            posix_spawnattr_t attributes;
            posix_spawnattr_init(&attributes);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
            // Group 0 makes the first child the leader of a new group named by its own pid; later
            // ones join it. When no child is left that group may be gone, so the next child founds
            // another.
            posix_spawnattr_setpgroup(&attributes, children_.empty() ? 0 : group_);
            std::vector<char*> argv;
            for (const std::string& word : commands_[i]) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            // posix_spawn returns the error number instead of setting errno, and does not search
            // PATH. Each command needs at least one word, since argv[0] is the program.
            failed = posix_spawn(&child.pid, argv[0], &actions, &attributes, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            posix_spawnattr_destroy(&attributes);
        }
        // The parent must let go of the write ends, or its reads would never see end of file and
        // the child would never count as ended.
        for (int fd : {stray[1], channel[1]})
            if (fd >= 0) close(fd);
        if (failed) {
            for (int fd : {stray[0], channel[0]})
                if (fd >= 0) close(fd);
            if (child.spool) std::fclose(child.spool);
            // Only a running child can free descriptors by ending, so waiting makes sense only
            // while there is one. With none running, putting the start off could go on forever.
            if (OutOfDescriptors(failed) && !children_.empty()) return false;
            child.end.started = false;
            child.end.problem = commands_[i][0] + " cannot be started: " + Why(failed);
            children_done_.emplace(i, std::move(child));
            Advance();
            return true;
        }
        // This has to be set before the child is added, while an empty map still tells that it
        // leads a new group.
        if (children_.empty()) group_ = child.pid;
        child.stray = stray[0];
        child.channel = channel[0];
        // When its turn has already come, the child skips the spool from its first byte.
        child.live = i == reported_;
        children_.emplace(i, std::move(child));
        return true;
    }

    void Poll() {
        std::vector<pollfd> fds;
        std::vector<std::pair<size_t, bool>> owners; // which command, and whether its channel
        for (auto& [index, child] : children_) {
            if (child.channel >= 0)
                fds.push_back({child.channel, POLLIN, 0}), owners.emplace_back(index, true);
            if (child.stray >= 0) fds.push_back({child.stray, POLLIN, 0}), owners.emplace_back(index, false);
        }
        // A bounded wait, so that a stop asked for between the check and the wait is seen soon.
        if (poll(fds.data(), fds.size(), 200) <= 0) return;
        // A timeout or an interrupted poll has already returned to Run, which asks stop() again.
        char buffer[65536];
        for (size_t k = 0; k < fds.size(); ++k) {
            // Any event leads to a read, not just POLLIN: a hang-up with nothing left to read
            // makes read return 0, which closes our end below.
            if (!fds[k].revents) continue;
            const size_t index = owners[k].first;
            Child& child = children_.at(index);
            // A reference, so that setting it to -1 below marks the child's own descriptor as
            // closed.
            int& fd = owners[k].second ? child.channel : child.stray;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                close(fd);
                fd = -1;
            } else if (owners[k].second) {
                child.partial.append(buffer, size_t(n));
                Records(index, child);
            } else {
                Take(index, child, 'e', {buffer, size_t(n)});
            }
        }
        // A child is reaped only when both pipes are closed, so none of its output is missed. Wait
        // then blocks until the process exits, even if it closed its pipes early.
        for (auto it = children_.begin(); it != children_.end();) {
            Child& child = it->second;
            if (child.channel >= 0 || child.stray >= 0) {
                ++it;
                continue;
            }
            Wait(child.pid, child.end);
            // Bytes left over are a header or a body that never became whole, as when the child is
            // killed in the middle of a write.
            if (!child.partial.empty()) Take(it->first, child, 'e', "the run's last record was cut short\n");
            children_done_.emplace(it->first, std::move(child));
            it = children_.erase(it);
        }
    }

    // The whole records of the channel's bytes so far.
    void Records(size_t index, Child& child) {
        std::string& p = child.partial;
        size_t pos = 0;
        // A record may arrive over several reads. One of 300 bytes takes 305 with its header; if
        // only 200 are there, the loop breaks below and they stay in `partial` for the next read.
        while (p.size() - pos >= 5) {
            size_t length = 0;
            for (int i = 0; i < 4; ++i)
                length |= size_t(static_cast<unsigned char>(p[pos + 1 + i])) << (8 * i);
            const char stream = p[pos];
            if (length > kLargestRecord || (stream != 'o' && stream != 'e' && stream != 'r')) {
                // Not our protocol: whatever follows is shown as it came, and no result is believed.
                Take(index, child, 'e', std::string_view(p).substr(pos));
                // This also withdraws a result that an earlier, well-formed record had set.
                child.end.has_result = false;
                pos = p.size();
                close(child.channel);
                child.channel = -1;
                break;
            }
            if (p.size() - pos - 5 < length) break;
            const std::string_view bytes = std::string_view(p).substr(pos + 5, length);
            // The result is kept for the end callback and never passed to `record`. A second one
            // replaces the first.
            if (stream == 'r') {
                child.end.has_result = true;
                child.end.result = std::string(bytes);
            } else {
                Take(index, child, stream, bytes);
            }
            pos += 5 + length;
        }
        // Erased once, after the loop, because the views handed to Take point into this string.
        p.erase(0, pos);
    }

    void Take(size_t index, Child& child, char stream, std::string_view bytes) {
        // A child that is not live must still have its spool open, since the bytes go there under
        // the same header as on the channel.
        if (child.live) return record_(index, stream, bytes);
        char header[5];
        Header(stream, bytes.size(), header);
        std::fwrite(header, 1, 5, child.spool);
        std::fwrite(bytes.data(), 1, bytes.size(), child.spool);
    }

    // Hands on what was spooled, and goes live.
    void Replay(size_t index, Child& child) {
        if (child.live || !child.spool) return;
        child.live = true;
        // Besides going back to the start, this is the repositioning that C requires between
        // writing a stream and reading it.
        std::rewind(child.spool);
        std::string bytes;
        char header[5];
        while (std::fread(header, 1, 5, child.spool) == 5) {
            size_t length = 0;
            for (int i = 0; i < 4; ++i)
                length |= size_t(static_cast<unsigned char>(header[1 + i])) << (8 * i);
            bytes.resize(length);
            if (std::fread(bytes.data(), 1, length, child.spool) != length) break;
            record_(index, header[0], bytes);
        }
        std::fclose(child.spool);
        child.spool = nullptr;
    }

    void Deliver(size_t index, Child& child) {
        Replay(index, child);
        // A child that was live from its start never had its spool replayed, so it is still open
        // here.
        if (child.spool) std::fclose(child.spool);
        child.spool = nullptr;
        end_(index, child.end);
    }

    // Every command whose turn has come and that has ended is handed on; the next one goes live.
    void Advance() {
        // Looked up afresh each time, as reported_ moves. If commands 1 and 2 have ended while 0
        // still runs, nothing happens; once 0 ends, all three are delivered in one go.
        for (auto it = children_done_.find(reported_); it != children_done_.end();
             it = children_done_.find(reported_)) {
            Deliver(reported_, it->second);
            children_done_.erase(it);
            ++reported_;
        }
        // Without this, a running child whose turn has come would keep spooling and show nothing
        // until it ended.
        if (auto it = children_.find(reported_); it != children_.end()) Replay(reported_, it->second);
    }

    // These refer to the caller's objects, which must outlive the Runner.
    const std::vector<std::vector<std::string>>& commands_;
    const std::function<void(size_t, char, std::string_view)>& record_;
    const std::function<void(size_t, const ProcessEnd&)>& end_;
    // Both maps are keyed by the command's index, and a child is moved from the first to the
    // second when it is reaped.
    std::map<size_t, Child> children_;      // running
    std::map<size_t, Child> children_done_; // ended, not yet handed on
    size_t next_ = 0, reported_ = 0;
    pid_t group_ = -1;
};

} // namespace

void RunProcesses(const std::vector<std::vector<std::string>>& commands, int jobs,
                  const std::function<void(size_t, char, std::string_view)>& record,
                  const std::function<void(size_t, const ProcessEnd&)>& end,
                  const std::function<bool()>& stop) {
    // Blocks until the run is over; the callbacks are called on this thread, so a slow one holds
    // up the reading of every child's pipes.
    Runner(commands, record, end).Run(jobs, stop);
}

// ---------------------------------------------------------------------------------------------------------
// The child's side

class ChannelWriter::Buf : public std::streambuf {
  public:
    Buf(ChannelWriter& owner, char stream) : owner_(owner), stream_(stream) {}

  protected:
    int overflow(int c) override {
        // Called with eof there is no character to write, and not_eof reports success.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char ch = char(c);
        owner_.Add(stream_, {&ch, 1});
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        owner_.Add(stream_, {s, size_t(n)});
        return n;
    }
    int sync() override {
        // Flushing either stream sends whatever is pending, even if the other stream wrote it.
        owner_.Send();
        return 0;
    }

  private:
    ChannelWriter& owner_;
    char stream_;
};

// The streams take pointers to the buffers, so the header must go on declaring the buffers first:
// members are built in that order and destroyed in reverse.
ChannelWriter::ChannelWriter()
    : out_buf_(std::make_unique<Buf>(*this, 'o')), err_buf_(std::make_unique<Buf>(*this, 'e')),
      out_(std::make_unique<std::ostream>(out_buf_.get())),
      err_(std::make_unique<std::ostream>(err_buf_.get())) {}

ChannelWriter::~ChannelWriter() {
    Send();
}

void ChannelWriter::Add(char stream, std::string_view bytes) {
    // What the other stream gathered goes out first, which keeps the two in the order written.
    if (stream != pending_stream_) Send();
    pending_stream_ = stream;
    while (!bytes.empty()) {
        // There is room for at least one byte here, since a full buffer is sent at once. Given
        // 100000 bytes and nothing pending, 65536 are sent and 34464 stay.
        const size_t n = std::min(bytes.size(), kRecordBytes - pending_.size());
        pending_.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        if (pending_.size() >= kRecordBytes) Send();
    }
}

void ChannelWriter::Send() {
    if (!pending_.empty()) Record(pending_stream_, pending_);
    pending_.clear();
}

void ChannelWriter::Result(std::string_view result) {
    // Output gathered so far must go ahead of the result. The result itself is not split, so one
    // longer than kLargestRecord would be refused by Records.
    Send();
    Record('r', result);
}

void ChannelWriter::Record(char stream, std::string_view bytes) {
    char header[5];
    Header(stream, bytes.size(), header);
    std::string whole(header, 5);
    whole.append(bytes);
    std::string_view rest = whole;
    // A pipe may take only part of the bytes, so the rest is written until none is left; a record
    // cut short would make the parent misread what follows.
    while (!rest.empty()) {
        const ssize_t n = write(kChannelFd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // the parent is gone
        rest.remove_prefix(size_t(n));
    }
}

std::string ThisProgram() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    // readlink does not end the path with a zero byte, so its length must come from n.
    return std::string(path, size_t(n));
}

std::string SignalName(int signal) {
    // The abbreviation comes without its SIG prefix, and is null for a number with no name, which
    // is then given as a number.
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(signal);
}

} // namespace reef::app
