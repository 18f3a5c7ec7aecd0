// Child processes run side by side, their output kept apart: how `reefui run -j N` runs one process per
// scenario file (the registry's reference to the host is one per process).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace reef::app {

struct ProcessResult {
    int status = 0;       // the exit status; 128 + N when killed by signal N; -1 when it could not start
    std::string out, err; // everything it wrote on standard output and standard error
};

/// Runs each command (argv[0] a path to the program) with standard input empty, at most `jobs` at once,
/// and hands each result to `done` in the order of `commands`, as soon as it and all before it are done.
void RunProcesses(const std::vector<std::vector<std::string>>& commands, int jobs,
                  const std::function<void(size_t, ProcessResult&)>& done);

/// The path of the running program (from /proc/self/exe), or empty.
std::string ThisProgram();

} // namespace reef::app
