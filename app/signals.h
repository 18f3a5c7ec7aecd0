// What the commands do on SIGINT, SIGTERM and SIGHUP: no temporary file is left behind, and what was
// finished is kept. A command that can end in good order (a run writes its report, the window its
// recording) catches the signal and looks at StopSignal; the others end at once. Either way the status is
// 128 + the signal's number, as a shell expects.
#pragma once

namespace reef::app {

/// From now on the stop signals are noted (StopSignal answers the first) and the temporary files being
/// written removed; the command goes on until it looks.
void CatchStopSignals();
/// From now on a stop signal removes the temporary files being written and ends the process by it.
void EndOnStopSignals();
/// The stop signal caught, or 0.
int StopSignal();

} // namespace reef::app
