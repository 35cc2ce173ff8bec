#include "desktop/folder_windows.h"

#include "core/utf8.h"

#include <algorithm>
#include <array>

namespace manovo2 {

namespace {

constexpr std::array<std::string_view, 8> kFolderWindowClasses = {
    "Pcmanfm", "Thunar", "Nemo", "Caja", "org.gnome.Nautilus", "dolphin", "Org.gnome.Nautilus", "Nautilus",
};

// The window's size as the filter sees it: a minimized window counts with
// the size it will have again when restored.
std::optional<WindowRect> ReadSize(WindowSystem& windows, WindowId window, Visibility visibility,
                                   const std::string& title, const InformationBox& showInformation) {
  const bool minimized = visibility == Visibility::kMinimized;
  Queried<WindowRect> rect = minimized ? windows.RestoredRect(window) : windows.CurrentRect(window);
  if (!rect.value) {
    const char* step = minimized ? " GetWindowPlacement " : " GetWindowRect ";
    showInformation(std::string(Utf8Characters(title, kMaxTitleChars)) + step + rect.errorText);
  }
  return rect.value;
}

bool IsFolderWindow(WindowSystem& windows, WindowId window, const std::string& className) {
  return IsFolderWindowClass(className) && windows.IsNormalWindow(window) && !windows.IsOwnWindow(window);
}

}  // namespace

bool IsFolderWindowClass(std::string_view className) {
  return std::find(kFolderWindowClasses.begin(), kFolderWindowClasses.end(), className) != kFolderWindowClasses.end();
}

void CollectFolderWindow(WindowSystem& windows, WindowId window, FolderWindows& folderWindows,
                         const InformationBox& showInformation) {
  // 1. Untitled windows are never closed; a title that cannot be read counts
  //    as none.
  const Queried<std::string> title = windows.Title(window);
  if (!title.value || title.value->empty()) return;

  // 2. Neither are hidden ones.
  const Visibility visibility = windows.VisibilityOf(window);
  if (visibility == Visibility::kHidden) return;

  // 3. Nor empty ones.
  const std::optional<WindowRect> rect = ReadSize(windows, window, visibility, *title.value, showInformation);
  if (!rect || rect->width() == 0 || rect->height() == 0) return;

  // 4. The class decides, read only for windows that passed the rest.
  const Queried<std::string> className = windows.ClassName(window);
  if (!className.value) {
    showInformation("GetClassName " + className.errorText);
    return;
  }
  if (IsFolderWindow(windows, window, *className.value)) folderWindows.push_back(window);
}

void CloseFolderWindows(WindowSystem& windows, FolderWindows& folderWindows, const InformationBox& showInformation) {
  folderWindows.clear();

  const Queried<std::vector<WindowId>> clients = windows.ClientWindows();
  if (!clients.value) {
    std::string text(kNoWindowListText);
    if (!clients.errorText.empty()) text += "\n" + clients.errorText;
    showInformation(text);
    return;
  }
  for (WindowId window : *clients.value) CollectFolderWindow(windows, window, folderWindows, showInformation);

  // Collect first, close afterwards: closing changes the list being walked.
  bool allAsked = true;
  for (WindowId window : folderWindows) allAsked = windows.RequestClose(window) && allAsked;
  if (!allAsked) showInformation(std::string(kCannotAskToCloseText));
}

}  // namespace manovo2
