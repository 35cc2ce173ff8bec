// What the program asks of an EWMH window manager, over a connection of its
// own (it never reads the toolkit's events): the frame it will draw around a
// window, which workspace the window and the user are on, moving the window
// to another one, and activating it as a user's request would.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "desktop/window_rect.h"

namespace manovo2 {

struct RootPoint {
  int x = 0;
  int y = 0;
};

class X11WindowManager {
 public:
  // `displayName` nullptr means $DISPLAY. Without a display every query
  // answers nullopt and every request does nothing.
  explicit X11WindowManager(const char* displayName = nullptr);
  ~X11WindowManager();
  X11WindowManager(const X11WindowManager&) = delete;
  X11WindowManager& operator=(const X11WindowManager&) = delete;

  // The frame the window manager will put around the client window `window`
  // (an X window id) once it is mapped, asked before it is
  // (_NET_REQUEST_FRAME_EXTENTS), so a window can be placed by its outer
  // edges from its very first showing. nullopt when the window manager does
  // not announce the request in _NET_SUPPORTED, or no plausible answer comes
  // within `timeout`.
  //   under openbox (default theme), a dialog -> {1, 1, 20, 1}
  std::optional<FrameExtents> FrameBeforeMapping(std::uint32_t window, std::chrono::milliseconds timeout);
  // The same for a new normal window of fixed size, asked with one of its
  // own that is never shown.
  std::optional<FrameExtents> FrameForNewWindow(std::chrono::milliseconds timeout);
  // Sends FrameForNewWindow's question and returns at once; that call then
  // reads the answer, which the window manager gives meanwhile: asked before
  // a window is built, the answer costs no wait at its first showing.
  void AskFrameForNewWindow();
  // The frame it has put around the client window `window`.
  std::optional<FrameExtents> FrameOf(std::uint32_t window);
  // The outer top-left corner of the frame around the client window
  // `window`, in screen pixels; nullopt until it is framed.
  std::optional<RootPoint> FrameCorner(std::uint32_t window);
  // Asks the window manager to put the frame's outer corner of `window` at
  // `corner` (_NET_MOVERESIZE_WINDOW, north-west gravity).
  void MoveFrameTo(std::uint32_t window, RootPoint corner);
  // Whether the window manager can keep a window above the others: it lists
  // _NET_WM_STATE_ABOVE in _NET_SUPPORTED (weston and sway do not); nullopt
  // when no window manager lists anything.
  std::optional<bool> KeepsWindowsAbove();
  // Whether windows can be moved between workspaces: _NET_SUPPORTED lists
  // _NET_WM_DESKTOP (sway and weston do not); nullopt when no window manager
  // lists anything.
  std::optional<bool> MovesBetweenWorkspaces();
  // _NET_ACTIVE_WINDOW of the root window: the window the window manager
  // has given the focus (0 for none).
  std::optional<std::uint32_t> ActiveWindow();
  // _NET_CURRENT_DESKTOP of the root window.
  std::optional<std::uint32_t> CurrentWorkspace();
  // _NET_WM_DESKTOP of the client window `window`.
  std::optional<std::uint32_t> WindowWorkspace(std::uint32_t window);
  // Asks the window manager to move `window` to `workspace`.
  void MoveToWorkspace(std::uint32_t window, std::uint32_t workspace);
  // _NET_ACTIVE_WINDOW with the source of a pager (2), which window managers
  // follow without focus-stealing checks, and the server's present time.
  void Activate(std::uint32_t window);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace manovo2
