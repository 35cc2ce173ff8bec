// A private sway session for the tests: Debian's sway on wlroots' headless
// backend (software rendering), with XWayland, in a folder of the test's
// own. sway refuses to run as root, so a root test runs it, and the
// programs it tests, as the user nobody (XWayland takes clients of its own
// user only).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace manovo2::testing_support {

class SwaySession {
 public:
  // nullptr (and `why`) when sway is not installed or does not come up.
  // `folder` holds the session's folders and logs; it must exist.
  static std::unique_ptr<SwaySession> Start(const std::filesystem::path& folder, std::string& why);

  // The environment of a program in this session, with `extra` added: the
  // Wayland socket, XWayland's display, and a runtime folder and home that
  // no other test shares.
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
  // `argv` run as the session's user.
  std::vector<std::string> AsSessionUser(std::vector<std::string> argv) const;
  // Makes `path` the session user's, so that a program run as that user may
  // write there; whether it is.
  bool GiveToSessionUser(const std::filesystem::path& path) const;
  // Runs a sway command (swaymsg); whether sway answered that it succeeded.
  bool Command(const std::string& command) const;
  // Output of a shell command run as the session's user on XWayland's
  // display (XWayland takes no other user's clients); empty when it failed.
  std::string X11(const std::string& command) const;
  // sway's tree of outputs, workspaces and windows (JSON), as swaymsg
  // prints it.
  std::string Tree() const;

 private:
  SwaySession() = default;
  std::vector<std::string> asUser_;  // setpriv and its options when root
  unsigned uid_ = 0;
  unsigned gid_ = 0;
  std::filesystem::path home_;
  std::filesystem::path programRuntime_;
  std::filesystem::path waylandSocket_;
  std::filesystem::path ipcSocket_;
  std::string x11Display_;
  std::unique_ptr<ChildProcess> sway_;
};

}  // namespace manovo2::testing_support
