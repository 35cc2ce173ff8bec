// Shared by the tests that start their own Xvfb with -displayfd.
#pragma once

#include <chrono>
#include <string>

namespace manovo2::testing_support {

// Reads the display number Xvfb writes to `fd` once it accepts
// connections; empty when none arrives within `timeout`.
std::string ReadXvfbDisplayNumber(int fd, std::chrono::milliseconds timeout);

}  // namespace manovo2::testing_support
