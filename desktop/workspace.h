// Bringing a window back from another workspace (virtual desktop).
#pragma once

#include <cstdint>
#include <optional>

namespace manovo2 {

// The window manager's mark of a window shown on every workspace.
inline constexpr std::uint32_t kOnAllWorkspaces = 0xFFFFFFFF;

// The workspace to move the window to before it is activated, so that it
// comes to the user instead of staying out of sight; nullopt to leave it.
// Unknown numbers (no window manager that tells) leave it too.
//   (2, 0) -> 0;  (0, 0) -> nullopt;  (kOnAllWorkspaces, 1) -> nullopt;
//   (nullopt, 1) -> nullopt;  (2, nullopt) -> nullopt
std::optional<std::uint32_t> WorkspaceToMoveTo(std::optional<std::uint32_t> windowWorkspace,
                                               std::optional<std::uint32_t> currentWorkspace);

// Whether a shown window is hidden and shown again to come to the user,
// where nothing can move it between workspaces: natively on Wayland, and on
// X11 when the window manager has no workspace request (sway). Shown
// afresh, it opens on the user's workspace and takes the focus there (sway,
// GNOME Shell and KWin alike). An active window is where the user is; a
// hidden one is about to be shown anyway.
//   (false, true, false) -> true;  (false, true, true) -> false;
//   (false, false, false) -> false;  (true, true, false) -> false
bool ShowAfreshToReachTheUser(bool workspaceMoveOffered, bool visible, bool active);

}  // namespace manovo2
