// The end of a launch on X11 (freedesktop.org startup notification): the
// launcher shows a busy cursor or a starting entry for its launch id until
// a window of the program maps with that id, or until the program says the
// launch is over. A second start and a start into the tray map no window of
// their own, so they say it.
#pragma once

#include <string>
#include <string_view>

namespace manovo2 {

// Keeps DESKTOP_STARTUP_ID as the launcher set it: Qt takes it out of the
// environment when it connects to the X server. Call before Qt starts.
void RememberLaunchId();
// What RememberLaunchId kept; "" when the launcher gave none.
const std::string& LaunchId();

// Sends "remove: ID=<launchId>" to the root window of `displayName`
// (nullptr: $DISPLAY). Nothing for an empty id or without a display.
void EndStartupNotification(std::string_view launchId, const char* displayName = nullptr);

}  // namespace manovo2
