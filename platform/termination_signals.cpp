#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace manovo2 {
namespace {

// Self-pipe: the signal handler only writes a byte.
int signalPipe[2] = {-1, -1};
// Each ends the session for this program: a logout, a shutdown, `kill`,
// Ctrl+C in the terminal it was started from.
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction previousActions[std::size(kTerminationSignals)];

extern "C" void NoteTerminationSignal(int signalNumber) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a pending end request: dropping this is fine.
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

int InstallTerminationSignals() {
  if (signalPipe[0] != -1) return -1;  // another owner has them
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    sigaction(kTerminationSignals[i], &action, &previousActions[i]);
  }
  return signalPipe[0];
}

void DrainTerminationSignals() {
  if (signalPipe[0] == -1) return;
  unsigned char bytes[64];
  while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

void RemoveTerminationSignals() {
  if (signalPipe[0] == -1) return;
  for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    sigaction(kTerminationSignals[i], &previousActions[i], nullptr);
  }
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

}  // namespace manovo2
