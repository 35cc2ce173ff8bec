/*
 * Builds the full environment list for a program inside a private session from the test's PATH,
 * the session's places and a few fixed settings.
 */
#include "tests/support/session_environment.h"

#include <cstdlib>

namespace manovo2::testing_support {

std::vector<std::string> SessionEnvironment(const SessionPlaces& places, const std::vector<std::string>& extra) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> env = {
      "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
      "WAYLAND_DISPLAY=" + places.waylandDisplay,
      "DISPLAY=" + places.x11Display,
      "XDG_RUNTIME_DIR=" + places.runtimeFolder.string(),
      "HOME=" + places.home.string(),
      "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/manovo2-no-session-bus",
      "NO_AT_BRIDGE=1",
      "LANG=C.UTF-8",
  };
  // Appended, not merged: if `extra` names LANG again, both entries stay in the list.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

}  // namespace manovo2::testing_support
