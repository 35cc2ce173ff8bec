// The tray command that closes every open file-manager folder window: which
// top-level windows count as folder windows, and the close request sent to
// each. The window system is an interface, so the decisions run without one.
#pragma once

#include "core/translatable.h"
#include "desktop/window_rect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <utility>
#include <vector>

namespace manovo2 {

using WindowId = std::uint32_t;

// The answer to one question about a window: a value, or the text of the
// error that stopped it (the window system's own wording, e.g.
// "BadWindow (invalid Window parameter)").
template <typename T>
struct Queried {
  std::optional<T> value;
  std::string errorText;

  static Queried ok(T v) { return {std::move(v), {}}; }
  static Queried failed(std::string text) { return {std::nullopt, std::move(text)}; }
};

enum class Visibility {
  kHidden,     // not mapped and not minimized (withdrawn): never closed
  kShown,      // mapped
  kMinimized,  // iconified: counts as visible, with its restored size
};

// What the filter needs to know about the desktop's top-level windows.
// Every query may meet a window that has just gone away.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The top-level client windows in the window manager's order, or an error
  // text when this display offers no such list (no display, no window
  // manager that publishes one).
  virtual Queried<std::vector<WindowId>> ClientWindows() = 0;

  // The title; "" for an untitled window.
  virtual Queried<std::string> Title(WindowId window) = 0;
  // A failed query answers Hidden.
  virtual Visibility VisibilityOf(WindowId window) = 0;
  // Asked only for minimized windows: the rectangle it has when restored.
  virtual Queried<WindowRect> RestoredRect(WindowId window) = 0;
  // Asked for all other visible windows: the rectangle it has now.
  virtual Queried<WindowRect> CurrentRect(WindowId window) = 0;
  // The class name; "" when the window has none.
  virtual Queried<std::string> ClassName(WindowId window) = 0;
  // An ordinary application window, not a dialog, desktop, dock or menu.
  // A failed query answers false.
  virtual bool IsNormalWindow(WindowId window) = 0;
  // A window of this program. A failed query answers false.
  virtual bool IsOwnWindow(WindowId window) = 0;
  // Asks the window to close and returns at once; the outcome is not known.
  // False when the request cannot be made: neither the window manager nor
  // the window takes one.
  virtual bool RequestClose(WindowId window) = 0;
};

// Shows one text in the modal "情報" box; returns when the user dismissed it.
using InformationBox = std::function<void(const std::string& text)>;

// The folder windows collected by the latest run of CloseFolderWindows, in the order of
// the enumeration. Its size is the count; every run starts it from empty.
using FolderWindows = std::vector<WindowId>;

// Titles longer than this many characters are cut to it in the failure texts.
inline constexpr std::size_t kMaxTitleChars = 254;

// Shown once, and nothing is closed, when the windows cannot be listed.
inline constexpr std::string_view kNoWindowListText = MANOVO2_TEXT("Manovo2", "フォルダウィンドウの一覧を取得できません。");
// Shown once per run, and nothing is closed, on a desktop that lets no
// program see other programs' windows (a native Wayland session).
inline constexpr std::string_view kNoWindowAccessText = MANOVO2_TEXT("Manovo2", "このデスクトップ (Wayland) では、ほかのプログラムのウィンドウを操作できません。"
    "フォルダウィンドウは閉じられません。");

// Shown once per run when some folder window could not be asked to close
// (a window manager without the close request, a window that takes none).
inline constexpr std::string_view kCannotAskToCloseText =
    MANOVO2_TEXT("Manovo2", "このデスクトップでは、フォルダウィンドウに閉じるよう求められません。");

// Class names (the second string of WM_CLASS) of the file managers whose
// normal windows are folder windows. Compared whole and with case:
//   "Pcmanfm", "Thunar", "Nemo", "Caja", "org.gnome.Nautilus", "dolphin"
//       as pcmanfm 1.3, Thunar 4.18, Nemo 5.6, Caja 1.26, Nautilus 43 and
//       Dolphin 22.12 set them (read with xprop from their folder windows);
//   "Org.gnome.Nautilus", "Nautilus"
//       older Nautilus releases: GTK 3 capitalises the program name
//       "org.gnome.Nautilus", and before that the program was "nautilus".
bool IsFolderWindowClass(std::string_view className);

// Looks at one client window and appends it to `folderWindows` when it is a
// titled, visible, non-empty, normal window of a folder-window class that is
// not ours. The tests run in that order and stop at the first that fails, so
// an untitled or hidden window is never queried further. A size that cannot
// be read shows "<title> GetWindowPlacement <error>" (minimized) or
// "<title> GetWindowRect <error>"; a class that cannot be read shows
// "GetClassName <error>"; either way the window is left alone.
void CollectFolderWindow(WindowSystem& windows, WindowId window, FolderWindows& folderWindows,
                         const InformationBox& showInformation);

// The tray command: collects the folder windows of the whole desktop, then
// asks each to close, once, in the order they were found. Without a window
// list it shows kNoWindowListText (and the reason on a second line) once and
// closes nothing; when some window cannot be asked, kCannotAskToCloseText
// once, after all were tried.
void CloseFolderWindows(WindowSystem& windows, FolderWindows& folderWindows, const InformationBox& showInformation);

}  // namespace manovo2
