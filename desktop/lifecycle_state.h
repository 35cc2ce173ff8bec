// The main window's own state: one set per process, alive from the window's
// creation to the end of the program.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/lifecycle_texts.h"

namespace manovo2 {

struct MainWindowState {
  // An add of the tray icon was requested and no removal since; whether the
  // desktop showed it does not matter. Closing hides the window while set.
  bool trayIconShown = false;
  // The session is ending; never cleared, so after a cancelled session end
  // every close ends the program.
  bool sessionEnding = false;
  // Setting AvoidMaximizedFromShortCut: nothing on X11 acts on it, but it
  // is read and written back so the file keeps the user's value.
  std::uint8_t avoidMaximized = 0;
  // The version dialog is up: paints must not make the window topmost.
  bool versionBoxShowing = false;

  // Check marks of the Setup menu; the platform shows them.
  bool stayInTrayChecked = false;   // tray mode
  bool stayOnTopChecked = false;    // Option::kStayOnTop
  bool startInTrayChecked = false;  // Option::kStartInTray
  std::string exitCaption{kExitCaptionDesigned};

  // The display formats, read at creation and written back at a real close.
  std::string significantFormat;
  std::string exponentFormat;
};

}  // namespace manovo2
