// Which of the toolkit's platforms the program runs on, and what that
// platform lets the program know about its own window. Plain functions over
// the environment's values, so every combination is tested without a
// display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace manovo2 {

// The environment variables that choose the platform; nullptr when unset.
struct SessionEnvironment {
  const char* qpaPlatform = nullptr;     // QT_QPA_PLATFORM: the user's choice
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* x11Display = nullptr;      // DISPLAY
};

// The platform to ask for before the application starts, or nullopt to let
// the toolkit choose. A Wayland session that also offers X11 (XWayland) runs
// the program on X11: only there can a window keep its place, stay on top
// and see other programs' windows. A platform the user chose always wins.
//   {unset, "wayland-0", ":0"} -> "xcb"   {"wayland", "wayland-0", ":0"} -> nullopt
//   {unset, "wayland-0", unset} -> nullopt   {unset, unset, ":0"} -> nullopt
std::optional<std::string> PlatformToRequest(const SessionEnvironment& environment);

// Whether a window's place on the screen can be read and set on the
// toolkit's platform `platformName` ("xcb", "wayland", "wayland-egl",
// "offscreen"). A Wayland client never learns where its window is, so the
// place it would report is no place at all.
bool PlatformKnowsWindowPlace(std::string_view platformName);

// Whether stay on top can do anything, so its menu item is offered: never
// natively on Wayland, where no client can keep itself above others; on X11
// unless the window manager says it cannot (`windowManagerKeepsAbove`
// false). Nobody's word (nullopt) leaves it offered.
//   ("wayland", true) -> false   ("xcb", false) -> false
//   ("xcb", true) -> true        ("xcb", nullopt) -> true
bool StayOnTopOffered(std::string_view platformName, std::optional<bool> windowManagerKeepsAbove);

}  // namespace manovo2
