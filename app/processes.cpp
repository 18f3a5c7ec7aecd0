/*
 * Runs a batch of commands side by side from one thread and hands back what each wrote, in the
 * order given. A loop starts children up to the limit, waits in poll for output on their pipes,
 * and collects a child's status once both its pipes have closed. Results that come early wait in a
 * map until those before them have been reported, so the callback sees them in order and never two
 * at once. The state of a batch is local to the call.
 */
#include "app/processes.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace reef::app {

namespace {

struct Running {
    pid_t pid = -1;
    int out = -1, err = -1; // our ends of its pipes; -1 once closed
    ProcessResult result;
};

bool Spawn(const std::vector<std::string>& command, Running& running) {
    int out[2], err[2];
    // Close-on-exec keeps these ends out of the other children. A sibling that held a copy of a
    // write end would keep the pipe open, and the reader would wait for that sibling too. The dup2
    // actions below give the child copies without the flag.
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawn(&running.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write ends at once; otherwise read would never report the end of the
    // output.
    close(out[1]);
    close(err[1]);
    if (failed != 0) {
        close(out[0]);
        close(err[0]);
        running.result.status = -1;
        running.result.err = command[0] + ": cannot be started: " + std::strerror(failed) + "\n";
        return false;
    }
    running.out = out[0];
    running.err = err[0];
    return true;
}

// Reads what is there; closes the end at its end.
void Drain(int& fd, std::string& into) {
    char buffer[65536];
    // One read for each time poll reports the pipe ready, so that it does not block; what does not
    // fit in the buffer is left for the next round.
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, size_t(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(fd);
        fd = -1;
    }
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

void RunProcesses(const std::vector<std::vector<std::string>>& commands, int jobs,
                  const std::function<void(size_t, ProcessResult&)>& done) {
    std::map<size_t, Running> running;
    std::map<size_t, ProcessResult> finished;
    size_t next = 0, reported = 0;
    jobs = jobs < 1 ? 1 : jobs;
    while (reported < commands.size()) {
        while (next < commands.size() && running.size() < size_t(jobs)) {
            Running r;
            if (Spawn(commands[next], r))
                running.emplace(next, std::move(r));
            else
                finished.emplace(next, std::move(r.result));
            ++next;
        }
        std::vector<pollfd> fds;
        std::vector<std::pair<size_t, bool>> owners; // which process, and whether its standard error
        for (auto& [index, r] : running) {
            if (r.out >= 0) fds.push_back({r.out, POLLIN, 0}), owners.emplace_back(index, false);
            if (r.err >= 0) fds.push_back({r.err, POLLIN, 0}), owners.emplace_back(index, true);
        }
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            Running& r = running[owners[i].first];
            if (owners[i].second)
                Drain(r.err, r.result.err);
            else
                Drain(r.out, r.result.out);
        }
        for (auto it = running.begin(); it != running.end();) {
            // Both pipes closed is taken as the child's end, and only then is it waited for.
            // Waiting earlier could hang on a child that is stuck writing into a full pipe.
            if (it->second.out < 0 && it->second.err < 0) {
                it->second.result.status = Wait(it->second.pid);
                finished.emplace(it->first, std::move(it->second.result));
                it = running.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = finished.find(reported); it != finished.end(); it = finished.find(reported)) {
            done(reported, it->second);
            finished.erase(it);
            ++reported;
        }
    }
}

std::string ThisProgram() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, size_t(n));
}

} // namespace reef::app
