// Which of the toolkit's platforms the program runs on, and what that
// platform lets the program know about its own window: the one place that
// tells the kinds of session apart. Plain functions over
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

// What the program can know and do on the toolkit's platform once it runs.
// XWayland is X11 here: the program is an X client of it like any other.
enum class SessionKind {
  kX11,            // "xcb": the X server and its window manager can be asked
  kNativeWayland,  // "wayland", "wayland-egl", ...: the compositor keeps the place
  kOther,          // "offscreen", "minimal": only the toolkit's own coordinates
};

// The session kind of the toolkit's platform `platformName`.
//   "xcb" -> kX11   "wayland-egl" -> kNativeWayland   "offscreen" -> kOther
SessionKind SessionKindOf(std::string_view platformName);

// Whether a window's place on the screen can be read and set. A Wayland
// client never learns where its window is, so the place it would report is
// no place at all.
bool KnowsWindowPlace(SessionKind session);

// Whether stay on top can do anything, so its menu item is offered: never
// natively on Wayland, where no client can keep itself above others; on X11
// unless the window manager says it cannot (`windowManagerKeepsAbove`
// false). Nobody's word (nullopt) leaves it offered.
//   (kNativeWayland, true) -> false   (kX11, false) -> false
//   (kX11, true) -> true              (kX11, nullopt) -> true
bool StayOnTopOffered(SessionKind session, std::optional<bool> windowManagerKeepsAbove);

}  // namespace manovo2
