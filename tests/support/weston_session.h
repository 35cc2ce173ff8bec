// A private Wayland session for the tests: Debian's weston on its headless
// backend, with XWayland, in a runtime folder of the test's own. The X
// display that weston opens for XWayland is read from its log.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace manovo2::testing_support {

class WestonSession {
 public:
  // nullptr (and `why`) when weston is not installed or does not come up.
  // `folder` holds the runtime folder and the log; it must exist.
  static std::unique_ptr<WestonSession> Start(const std::filesystem::path& folder, std::string& why);

  // WAYLAND_DISPLAY, DISPLAY (XWayland) and XDG_RUNTIME_DIR of the session.
  const std::string& waylandDisplay() const { return waylandDisplay_; }
  const std::string& x11Display() const { return x11Display_; }
  const std::filesystem::path& runtimeFolder() const { return runtime_; }
  // The environment of a program in this session, with `extra` added. Its
  // HOME is the session's folder, so the program meets no copy of another
  // test (copies meet through the home).
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;

 private:
  WestonSession() = default;
  std::filesystem::path home_;
  std::filesystem::path runtime_;
  std::string waylandDisplay_;
  std::string x11Display_;
  std::unique_ptr<ChildProcess> weston_;
};

}  // namespace manovo2::testing_support
