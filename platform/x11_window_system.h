// The folder-window closer's view of an X11 desktop, over its own xcb
// connection and the window manager's EWMH client list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/folder_windows.h"

namespace manovo2 {

// Longest client list read; a longer one is cut here.
inline constexpr std::size_t kMaxClientWindows = 65536;

// Opens its own connection for its lifetime, so it never reads or steals
// events from the toolkit's connection. Each failed query answers the text of
// the X error that ended it ("BadWindow (invalid Window parameter)").
//
// How X11 answers the questions of WindowSystem:
//  - client windows: _NET_CLIENT_LIST of the root window, in the window
//    manager's order, present only while a window manager passes the
//    _NET_SUPPORTING_WM_CHECK test (without one nobody would act on a close
//    request either);
//  - title: _NET_WM_NAME (UTF-8), else WM_NAME (Latin-1 for STRING, other
//    encodings passed on as bytes); a window without either is untitled;
//  - visibility: WM_STATE Iconic or _NET_WM_STATE_HIDDEN is minimized (the
//    window manager keeps its geometry while it is unmapped), otherwise
//    mapped is shown, even on another desktop;
//  - rectangles: the client window's own geometry, placed in root
//    coordinates; the restored and the current rectangle are the same;
//  - class name: the second string of WM_CLASS; "" when absent;
//  - normal: the first standard type in _NET_WM_WINDOW_TYPE is NORMAL, or
//    the property is absent and the window is not transient for another
//    (what a window manager assumes for such windows);
//  - own: _NET_WM_PID is this process on this host, or the id was given;
//  - close: the EWMH _NET_CLOSE_WINDOW request to the window manager, which
//    asks the program politely (WM_DELETE_WINDOW) where it can; where the
//    window manager does not list that request in _NET_SUPPORTED (sway),
//    WM_DELETE_WINDOW sent to the window itself when its WM_PROTOCOLS take
//    it; otherwise the request cannot be made.
class X11WindowSystem final : public WindowSystem {
 public:
  // `displayName` nullptr means $DISPLAY. `ownWindows` are this program's
  // top-level windows, never to be closed.
  explicit X11WindowSystem(const char* displayName = nullptr, std::vector<WindowId> ownWindows = {});
  ~X11WindowSystem() override;
  X11WindowSystem(const X11WindowSystem&) = delete;
  X11WindowSystem& operator=(const X11WindowSystem&) = delete;

  Queried<std::vector<WindowId>> ClientWindows() override;
  Queried<std::string> Title(WindowId window) override;
  Visibility VisibilityOf(WindowId window) override;
  Queried<WindowRect> RestoredRect(WindowId window) override;
  Queried<WindowRect> CurrentRect(WindowId window) override;
  Queried<std::string> ClassName(WindowId window) override;
  bool IsNormalWindow(WindowId window) override;
  bool IsOwnWindow(WindowId window) override;
  bool RequestClose(WindowId window) override;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
  std::vector<WindowId> ownWindows_;
};

}  // namespace manovo2
