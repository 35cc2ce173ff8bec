// The real program on a private X server with a window manager and a tray
// host, all started by the test, and the X queries its tests ask.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/private_desktop.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace manovo2::program_test {

// How long a test waits for the program or the window manager to answer:
// long enough for a loaded machine of two cores, and only ever waited out
// when something is wrong.
inline constexpr std::chrono::seconds kWindowWait{30};

struct TreeWindow {
  std::string id;
  int indent = 0;
  std::string line;
  int x = 0;  // absolute position, from the last "+x+y" of the line
  int y = 0;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

std::vector<TreeWindow> WindowTree();
bool IsViewable(const std::string& id);
// The main window once the window manager manages it: title "Manovo2",
// class of the program; empty before that.
std::string MainWindowId();
// Whether the main window exists and is mapped: the program makes its X
// window only when it first shows it.
bool MainWindowViewable();
// The icon embedded in the tray host's panel.
std::optional<TreeWindow> EmbeddedTrayIcon();
// The tray icon once the host has laid it out: viewable, and at the same
// place in two looks 300 ms apart (a host may move an icon it has just
// docked); nullopt when it does not settle within `timeout`.
std::optional<TreeWindow> SettledTrayIcon(std::chrono::milliseconds timeout);
// A click on the tray icon as a person makes it: the pointer moved onto the
// settled icon, the button pressed, then released. False when there is no
// settled icon to click.
bool ClickTrayIcon(int button);
// The program's windows as the X server lists them, for failure messages.
std::string ProgramWindowsText();
// Viewable top-level windows of the program other than the main window: an
// open menu is one.
int OpenPopups(const std::string& mainWindow);
// The outer top-left corner of a framed client window (its position less
// the frame extents the window manager announces); nullopt until framed.
std::optional<Point> FrameCorner(const std::string& id);
// The outer rectangle of a framed client window, frame included, as
// left, top, right, bottom; nullopt until framed.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
std::optional<Rect> FrameRect(const std::string& id);
// The window manager's work area of the first workspace (_NET_WORKAREA).
std::optional<Rect> WorkArea();
// A CARDINAL of the root window or of a window ("_NET_CURRENT_DESKTOP").
std::optional<long> Cardinal(const std::string& id, const std::string& property);
// Client windows (_NET_CLIENT_LIST) whose WM_CLASS names `className`.
std::vector<std::string> ClientsOfClass(const std::string& className);

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  pid_t Start();
  // Runs a start to its end; its exit status, or -1 when it did not end.
  int RunToEnd(std::chrono::milliseconds timeout);
  // Waits for a started copy to end by itself; its exit status, or -1.
  int WaitForEnd(pid_t pid, std::chrono::milliseconds timeout);
  void WriteSettings(const std::string& text);
  std::string ReadSettings() const;
  // Starts a program on the test's desktop, with a home of its own.
  std::unique_ptr<testing_support::ChildProcess> Run(const std::vector<std::string>& argv, const std::string& log);

  std::unique_ptr<testing_support::PrivateDesktop> desktop_;
  std::filesystem::path folder_;
  std::filesystem::path program_;
  std::vector<pid_t> started_;
};

}  // namespace manovo2::program_test
