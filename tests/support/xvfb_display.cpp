#include "tests/support/xvfb_display.h"

#include <poll.h>
#include <unistd.h>

namespace manovo2::testing_support {

std::string ReadXvfbDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waitFor{fd, POLLIN, 0};
    if (poll(&waitFor, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace manovo2::testing_support
