// SIGTERM, SIGHUP and SIGINT, which end the session for this program (a
// logout, a shutdown, `kill`, Ctrl+C), turned into something an event loop can wait on: the
// handler only writes a byte into a pipe, and the loop reads it on its own
// thread.
#pragma once

namespace manovo2 {

// Installs the handlers; one owner per process.
//   int fd = InstallTerminationSignals();  // -1 when another owner has them
//   ... the loop waits for fd to be readable, calls DrainTerminationSignals()
//   RemoveTerminationSignals();            // the previous handlers again
int InstallTerminationSignals();
// Empties the pipe, so that the loop is not woken again for the same signal.
void DrainTerminationSignals();
// Restores the previous handlers and closes the pipe; nothing when not
// installed.
void RemoveTerminationSignals();

}  // namespace manovo2
