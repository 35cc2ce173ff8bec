// A desktop, settings file and window that write down what they are told
// to do, in one log, so that tests can check the order of every step across
// them: "Hide", "SetTopmost(1)", "Write(Top=16)", "SetCheckBox(ShowExpFormat=1)".
// Questions to the desktop (where the window is, whether a tray is there,
// the cursor, the last error) are answered from the set-up state and left
// out of the log: asking once more changes nothing a user sees, so it must
// not change a test.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/desktop_platform.h"
#include "desktop/lifecycle.h"
#include "tests/support/recording_settings.h"

namespace manovo2::testing_support {

using Log = std::vector<std::string>;

class RecordingPlatform final : public DesktopPlatform, public CreateHooks {
 public:
  // --- what the fake answers ---
  bool trayAvailable = true;
  std::optional<WindowRect> placement = WindowRect{100, 200, 474, 500};  // nullopt: the read fails
  bool placementWriteFails = false;
  std::string errorText;  // what LastErrorText says right after a failed call
  ScreenPoint windowPosition{16, 16};
  std::optional<WindowRect> workArea;         // nullopt: nobody tells
  std::optional<WindowRect> framedPlacement;  // nullopt: not framed yet
  bool knowsWindowPosition = true;
  ScreenPoint cursor{300, 700};
  bool trayMenuAttached = false;                    // a StatusNotifierItem host opens the menu
  // The transparent comparison lets SetCheckBox look up a string_view without building a string.
  std::set<std::string, std::less<>> failingBoxes;  // their click handler reports an error

  // --- what the fake remembers ---
  Log log;
  // The settings file, noting its reads and writes in the same log.
  RecordingSettings settings{&log};
  bool showWindowAtStart = true;
  bool visible = false;

  // The log so far, which is then cleared.
  Log Take() {
    // Swapping empties the log in place. The log object itself stays where it is, so the pointer
    // held by the settings remains valid.
    Log taken;
    taken.swap(log);
    return taken;
  }

  // CreateHooks
  void SetFormats(const std::string& significantFormat, const std::string& exponentFormat) override {
    Note("SetFormats(", significantFormat + "," + exponentFormat, ")");
  }
  bool SetCheckBox(Option option, bool checked) override {
    const std::string_view name = RowOf(option).key;
    Note("SetCheckBox(", std::string(name) + "=" + Flag(checked), ")");
    return !failingBoxes.contains(name);
  }
  void ShowExpEnableDisable() override { Note("ShowExpEnableDisable"); }

  // DesktopPlatform
  std::optional<WindowRect> ReadPlacement(ScreenPoint) override {
    Asked();
    if (!placement) lastError_ = errorText;
    return placement;
  }
  bool WritePlacement(const WindowRect& normal, bool show) override {
    Note("WritePlacement(",
         Numbers({normal.left, normal.top, normal.right, normal.bottom}) + (show ? ",show" : ",hide"), ")");
    if (placementWriteFails) {
      lastError_ = errorText;
      return false;
    }
    windowPosition = {normal.left, normal.top};
    visible = show;
    return true;
  }
  ScreenPoint WindowPosition() override {
    Asked();
    return windowPosition;
  }
  std::optional<WindowRect> WorkArea() override {
    Asked();
    return workArea;
  }
  std::optional<WindowRect> FramedPlacement() override {
    Asked();
    return framedPlacement;
  }
  bool KnowsWindowPosition() override {
    Asked();
    return knowsWindowPosition;
  }
  void SetFixedSizeFromCurrent() override { Note("SetFixedSizeFromCurrent"); }
  void SetTopmost(bool topmost) override { Note("SetTopmost(", Flag(topmost), ")"); }
  void Show() override {
    Note("Show");
    visible = true;
  }
  void Hide() override {
    Note("Hide");
    visible = false;
  }
  void PrepareShowOnCurrentWorkspace() override { Note("PrepareShowOnCurrentWorkspace"); }
  void MoveToCurrentWorkspace() override { Note("MoveToCurrentWorkspace"); }
  void Restore() override { Note("Restore"); }
  void Activate(std::string_view token) override {
    Note(token.empty() ? std::string("Activate") : "Activate(" + std::string(token) + ")");
  }
  bool TrayAvailable() override {
    Asked();
    return trayAvailable;
  }
  void AddTrayIcon(std::string_view tip) override { Note("AddTrayIcon(", tip, ")"); }
  void RemoveTrayIcon() override { Note("RemoveTrayIcon"); }
  ScreenPoint CursorPosition() override {
    Asked();
    return cursor;
  }
  bool TrayMenuAttached() override {
    Asked();
    return trayMenuAttached;
  }
  void PopupTrayMenu(ScreenPoint at) override { Note("PopupTrayMenu(", Numbers({at.x, at.y}), ")"); }
  void SetMenuChecked(MenuCheck item, bool checked) override {
    Note("Check(", std::string(ItemName(item)) + "=" + Flag(checked), ")");
  }
  void SetExitCaption(std::string_view caption) override { Note("SetExitCaption(", caption, ")"); }
  void ShowInformation(const std::string& text) override { Note("ShowInformation(", text, ")"); }
  // The words of the failure just before, as the system keeps them only
  // until its next call: asked any later, they are gone.
  std::string LastErrorText() override { return std::exchange(lastError_, {}); }
  void SetShowWindowAtStart(bool show) override {
    Note("SetShowWindowAtStart(", Flag(show), ")");
    showWindowAtStart = show;
  }
  void EndLaunch() override { Note("EndLaunch"); }
  void EndProgram() override { Note("EndProgram"); }

 private:
  void Note(std::string_view call, std::string_view argument = {}, std::string_view close = {}) {
    Asked();
    log.push_back(std::string(call) + std::string(argument) + std::string(close));
  }
  // Any call but LastErrorText ends the last failure's words.
  void Asked() { lastError_.clear(); }
  static std::string Flag(bool on) { return on ? "1" : "0"; }
  static std::string Numbers(std::initializer_list<int> numbers) {
    std::string text;
    for (int number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
  }
  static std::string_view ItemName(MenuCheck item) {
    switch (item) {
      case MenuCheck::kStayInTray: return "StayInTray";
      // An option's mark goes by its key.
      case MenuCheck::kStayOnTop: return RowOf(Option::kStayOnTop).key;
      case MenuCheck::kStartInTray: return RowOf(Option::kStartInTray).key;
    }
    return "?";
  }

  std::string lastError_;
};

}  // namespace manovo2::testing_support
