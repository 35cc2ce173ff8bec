// The one wait of the tests: poll a condition until it holds or time runs out.
#pragma once

#include <chrono>
#include <thread>

namespace manovo2::testing_support {

// Polls `condition` every 50 ms until it holds or `timeout` has passed;
// whether it held.
bool WaitFor(const auto& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

}  // namespace manovo2::testing_support
