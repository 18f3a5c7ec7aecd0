#include "app/signals.h"

#include "host/file_write.h"

#include <csignal>
#include <signal.h>

namespace reef::app {

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Note(int signal) {
    RemoveTemporaryFiles();
    if (!g_stop) g_stop = signal;
}

void End(int signal) {
    RemoveTemporaryFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: a wait is cut short, so the command looks at once
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

} // namespace

void CatchStopSignals() {
    Install(Note);
}

void EndOnStopSignals() {
    Install(End);
}

int StopSignal() {
    return g_stop;
}

} // namespace reef::app
