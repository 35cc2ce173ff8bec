#include "platform/broken_pipe.h"

#include <signal.h>

namespace manovo2 {
namespace {

void DropSignal(int) {}

}  // namespace

void LetBrokenPipesFailWrites() {
  struct sigaction failWrites {};
  failWrites.sa_handler = DropSignal;
  // The signal comes from the failing write itself; nothing else that was
  // waiting is to see EINTR for it.
  failWrites.sa_flags = SA_RESTART;
  sigemptyset(&failWrites.sa_mask);
  sigaction(SIGPIPE, &failWrites, nullptr);
}

}  // namespace manovo2
