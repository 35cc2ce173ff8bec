// The environment a program gets inside a private Wayland session (weston,
// sway): the session's displays and runtime folder, a home of its own and
// no session bus, so that nothing of the machine's desktop reaches it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace manovo2::testing_support {

struct SessionPlaces {
  std::string waylandDisplay;  // a name in the runtime folder, or a path
  std::string x11Display;      // its XWayland
  std::filesystem::path runtimeFolder;
  std::filesystem::path home;
};

// PATH as the test has it, the session's places, the program's own language
// (C.UTF-8), then `extra`.
std::vector<std::string> SessionEnvironment(const SessionPlaces& places, const std::vector<std::string>& extra);

}  // namespace manovo2::testing_support
