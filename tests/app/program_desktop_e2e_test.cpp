// The real program on a window manager that draws frames: where it puts its
// window across restarts, and the tray menu's folder closer against real
// pcmanfm windows, run through the menu as a user runs it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/offscreen_program.h"
#include "tests/app/program_harness.h"
#include "tests/support/x11_clipboard.h"
#include "tests/support/x11_frame_watch.h"
#include "tests/support/x11_root_atoms.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using namespace program_test;
using testing_support::ChildProcess;
using testing_support::CommandOutput;
using testing_support::FramePlace;
using testing_support::PlacesText;
using testing_support::RootAtoms;
using testing_support::SetRootAtoms;
using testing_support::WaitFor;
using testing_support::WindowIdFromText;
using testing_support::X11FrameWatch;

std::string FramedCornerText(const std::string& window) {
  const std::optional<Point> corner = FrameCorner(window);
  return corner ? std::to_string(corner->x) + "," + std::to_string(corner->y) : "not framed";
}

// Left and Top are the outer corner: a close that writes back where the
// window stands must give the same place at the next start, every time.
TEST_F(ProgramTest, WindowKeepsItsOuterCornerAcrossRestarts) {
  WriteSettings("[Setup]\r\nStayInTrayAtRun=0\r\nLeft=200\r\nTop=100\r\n");
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = Start();
    std::string window;
    ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && FrameCorner(window); }, kWindowWait));
    EXPECT_TRUE(WaitFor(
        [&] {
          return FrameCorner(window) == Point{200, 100};
        },
        kWindowWait))
        << FramedCornerText(window);

    CommandOutput("xdotool windowactivate --sync " + window + " key alt+F4");
    ASSERT_EQ(WaitForEnd(pid, kWindowWait), 0) << "tray mode is off: a close ends the program";
    const std::string settings = ReadSettings();
    EXPECT_NE(settings.find("\nLeft=200\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nTop=100\r\n"), std::string::npos) << settings;
  }
}

TEST_F(ProgramTest, WindowOpenedFromTheTrayKeepsTheDefaultCorner) {
  const pid_t pid = Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  ASSERT_EQ(RunToEnd(kWindowWait), 0);  // a second start opens the window
  const std::string window = MainWindowId();
  EXPECT_TRUE(WaitFor([&] { return FrameCorner(window) == Point{16, 16}; }, kWindowWait)) << FramedCornerText(window);

  kill(pid, SIGTERM);  // the session ends: a real close, also in tray mode
  ASSERT_EQ(WaitForEnd(pid, kWindowWait), 0);
  const std::string settings = ReadSettings();
  EXPECT_NE(settings.find("Top=16\r\nLeft=16\r\n"), std::string::npos) << settings;
}

std::string RectText(const std::optional<Rect>& r) {
  return r ? std::to_string(r->left) + "," + std::to_string(r->top) + "-" + std::to_string(r->right) + "," +
                 std::to_string(r->bottom)
           : "none";
}

struct PlaceCase {
  const char* name;
  int left;
  int top;
  // false: a window manager that does not offer to tell a frame before
  // mapping (kwin_x11), as openbox stands in for it here.
  bool framesAnnounced = true;
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

// Takes _NET_REQUEST_FRAME_EXTENTS out of the window manager's list.
void StopAnnouncingFrames() {
  std::vector<std::string> supported = RootAtoms("_NET_SUPPORTED");
  ASSERT_NE(std::erase(supported, "_NET_REQUEST_FRAME_EXTENTS"), 0u) << "openbox offers it";
  SetRootAtoms("_NET_SUPPORTED", supported);
}

class OffScreenTest : public ProgramTest, public ::testing::WithParamInterface<PlaceCase> {};

// A place stored for a larger screen, or damaged: the window comes up whole
// within the work area (not under the panel, title bar on the screen), and
// the file keeps the stored value until the window really closes.
TEST_P(OffScreenTest, StoredPlaceOffTheScreenComesBackWholeOnTheWorkArea) {
  const PlaceCase& c = GetParam();
  const std::string stored = "Left=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) + "\r\n";
  WriteSettings("[Setup]\r\nStayInTrayAtRun=0\r\n" + stored);
  if (!c.framesAnnounced) {
    ASSERT_NO_FATAL_FAILURE(StopAnnouncingFrames());
  }
  const pid_t pid = Start();
  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && FrameCorner(window); }, kWindowWait));
  const std::optional<Rect> area = WorkArea();
  ASSERT_TRUE(area);
  std::optional<Rect> frame;
  EXPECT_TRUE(WaitFor(
      [&] {
        frame = FrameRect(window);
        return frame && frame->left >= area->left && frame->top >= area->top && frame->right <= area->right &&
               frame->bottom <= area->bottom;
      },
      kWindowWait))
      << "frame " << RectText(frame) << " in work area " << RectText(area);
  EXPECT_NE(ReadSettings().find(stored), std::string::npos) << "rewritten before a close:\n" << ReadSettings();

  CommandOutput("xdotool windowactivate --sync " + window + " key alt+F4");
  ASSERT_EQ(WaitForEnd(pid, kWindowWait), 0);
  const std::string settings = ReadSettings();
  ASSERT_TRUE(frame);
  EXPECT_NE(settings.find("\nLeft=" + std::to_string(frame->left) + "\r\n"), std::string::npos)
      << settings << "frame at " << RectText(frame);
  EXPECT_NE(settings.find("\nTop=" + std::to_string(frame->top) + "\r\n"), std::string::npos)
      << settings << "frame at " << RectText(frame);
}

INSTANTIATE_TEST_SUITE_P(Desktop, OffScreenTest,
                         ::testing::Values(PlaceCase{"BeyondASmallerScreen", 3000, 2000},
                                           PlaceCase{"OnlyACornerAtTheTopLeft", -500, -300},
                                           PlaceCase{"UnderThePanel", 300, 990},
                                           PlaceCase{"BeyondASmallerScreenWithNoFrameAnnounced", 3000, 2000, false},
                                           PlaceCase{"UnderThePanelWithNoFrameAnnounced", 300, 990, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second start while the window waits on another workspace: the window
// comes to the user's workspace and is the active window there.
TEST_F(ProgramTest, SecondStartBringsTheWindowFromAnotherWorkspace) {
  WriteSettings("[Setup]\r\nStayInTrayAtRun=0\r\nLeft=200\r\nTop=100\r\n");
  Start();
  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && FrameCorner(window); }, kWindowWait));
  ASSERT_EQ(Cardinal(window, "_NET_WM_DESKTOP"), 0L);
  CommandOutput("xdotool set_desktop 2");
  ASSERT_TRUE(WaitFor([] { return Cardinal("", "_NET_CURRENT_DESKTOP") == 2L; }, kWindowWait));
  ASSERT_TRUE(WaitFor([&] { return !IsViewable(window); }, kWindowWait)) << "the window should be out of sight";

  ASSERT_EQ(RunToEnd(kWindowWait), 0);
  const auto active = [&] { return CommandOutput("xprop -root _NET_ACTIVE_WINDOW").ends_with("# " + window + "\n"); };
  EXPECT_TRUE(WaitFor(
      [&] {
        return Cardinal(window, "_NET_WM_DESKTOP") == Cardinal("", "_NET_CURRENT_DESKTOP") && IsViewable(window) &&
               active();
      },
      kWindowWait))
      << "window on " << Cardinal(window, "_NET_WM_DESKTOP").value_or(-1) << ", user on "
      << Cardinal("", "_NET_CURRENT_DESKTOP").value_or(-1) << "; " << CommandOutput("xprop -root _NET_ACTIVE_WINDOW");
}

// The tray menu takes the foreground for the window before it opens: a
// window shown on another workspace comes along to the user's, who stays
// where they are.
TEST_F(ProgramTest, TrayMenuBringsAShownWindowFromAnotherWorkspace) {
  WriteSettings("[Setup]\r\nStayInTrayAtRun=1\r\nLeft=200\r\nTop=100\r\n");
  Start();
  ASSERT_TRUE(SettledTrayIcon(kWindowWait)) << "no tray icon";
  ASSERT_EQ(RunToEnd(kWindowWait), 0);  // a second start shows the window
  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && IsViewable(window); }, kWindowWait));
  CommandOutput("xdotool set_desktop 2");
  ASSERT_TRUE(WaitFor([] { return Cardinal("", "_NET_CURRENT_DESKTOP") == 2L; }, kWindowWait));
  ASSERT_TRUE(WaitFor([&] { return !IsViewable(window); }, kWindowWait)) << "the window should be out of sight";

  ASSERT_TRUE(ClickTrayIcon(1));
  EXPECT_TRUE(WaitFor([&] { return OpenPopups(window) == 1; }, kWindowWait)) << "no tray menu\n"
                                                                             << ProgramWindowsText();
  EXPECT_TRUE(WaitFor([&] { return Cardinal(window, "_NET_WM_DESKTOP") == 2L && IsViewable(window); }, kWindowWait))
      << "window on " << Cardinal(window, "_NET_WM_DESKTOP").value_or(-1);
  EXPECT_EQ(Cardinal("", "_NET_CURRENT_DESKTOP"), 2L) << "the user was taken to the window";
  CommandOutput("xdotool key Escape");
}

// A scale as users get it: from Qt's own variable, or from the desktop's
// font resolution (Xft.dpi), which Qt turns into the same scale.
struct ScaleCase {
  const char* name;
  const char* factor;  // QT_SCALE_FACTOR, or nullptr
  const char* dpi;     // Xft.dpi, or nullptr
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class ScaleTest : public ProgramTest, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (GetParam().factor) setenv("QT_SCALE_FACTOR", GetParam().factor, 1);
    if (GetParam().dpi)
      CommandOutput(std::string("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER 'Xft.dpi:\t") +
                    GetParam().dpi + "\n'");
  }
  void TearDown() override {
    unsetenv("QT_SCALE_FACTOR");
    ProgramTest::TearDown();
  }
};

// Left and Top are screen pixels whatever Qt's scale, and Qt's own
// coordinates miss pixels at 1.5 and 2: the frame must stand on the stored
// pixel from its first mapping on (no jump from a pixel nearby), and a
// close must write that same pixel back. Ten starts, since a late move is
// a race with the window manager.
TEST_P(ScaleTest, StoredPixelFromTheFirstMapAndWrittenBackAtAnyScale) {
  WriteSettings("[Setup]\r\nStayInTrayAtRun=0\r\nLeft=301\r\nTop=201\r\n");
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string why;
    const std::unique_ptr<X11FrameWatch> frames = X11FrameWatch::Open(desktop_->display(), why);
    ASSERT_TRUE(frames) << why;
    const pid_t pid = Start();
    std::string window;
    ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && FrameCorner(window); }, kWindowWait));
    // The window is up once it has painted and answers: by then every move
    // of its own start has been made.
    ASSERT_TRUE(WaitFor([&] { return ListensOnUnixSocket(pid); }, kWindowWait));
    const std::vector<FramePlace> places = frames->PlacesOf(WindowIdFromText(window));
    EXPECT_EQ(places, (std::vector<FramePlace>{{301, 201}})) << PlacesText(places);
    CommandOutput("xdotool windowactivate --sync " + window + " key alt+F4");
    ASSERT_EQ(WaitForEnd(pid, kWindowWait), 0);
    const std::string settings = ReadSettings();
    EXPECT_NE(settings.find("\nLeft=301\r\nTop=201\r\n"), std::string::npos) << settings;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, ScaleTest,
                         ::testing::Values(ScaleCase{"One", "1", nullptr}, ScaleCase{"OneAndAHalf", "1.5", nullptr},
                                           ScaleCase{"Two", "2", nullptr}, ScaleCase{"Dpi144", nullptr, "144"},
                                           ScaleCase{"Dpi192", nullptr, "192"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the folder closer faces in one run: how many folder windows of one
// pcmanfm process, and whether the last of them is minimized.
struct FolderCase {
  const char* name;
  int windows;
  bool minimizeLast;
};
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class FolderCloserTest : public ProgramTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  void OpenFolderWindow(int number) {
    const std::filesystem::path folder = folder_ / ("Folder " + std::to_string(number));
    std::filesystem::create_directories(folder);
    const std::size_t before = ClientsOfClass("Pcmanfm").size();
    fileManagers_.push_back(Run({"pcmanfm", "-n", folder.string()}, "pcmanfm-" + std::to_string(number)));
    ASSERT_TRUE(WaitFor([&] { return ClientsOfClass("Pcmanfm").size() == before + 1; }, kWindowWait))
        << "no folder window";
  }

  void Minimize(const std::string& window) {
    CommandOutput("xdotool windowminimize " + window);
    ASSERT_TRUE(
        WaitFor([&] { return CommandOutput("xprop -id " + window + " WM_STATE").find("Iconic") != std::string::npos; },
                kWindowWait));
  }

  // フォルダを閉じる(&C) as a user picks it: a left click on the tray icon
  // opens the menu, its access key runs the command.
  void RunFolderCommandFromTheTray() {
    const std::string mainWindow = MainWindowId();
    ASSERT_TRUE(ClickTrayIcon(1)) << "no tray icon";
    ASSERT_TRUE(WaitFor([&] { return OpenPopups(mainWindow) == 1; }, kWindowWait)) << "no tray menu\n"
                                                                                   << ProgramWindowsText();
    CommandOutput("xdotool key c");
    ASSERT_TRUE(WaitFor([&] { return OpenPopups(mainWindow) == 0; }, kWindowWait)) << "the menu stayed open";
  }

  std::vector<std::unique_ptr<ChildProcess>> helpers_;
  std::vector<std::unique_ptr<ChildProcess>> fileManagers_;
};

// The program makes a fresh X connection for each run of the command and
// drops it at the end: requests still on their way then must not be lost.
// Several rounds, since a lost request is a race.
TEST_P(FolderCloserTest, ClosesEveryFolderWindowAndNothingElse) {
  const FolderCase& c = GetParam();
  Start();
  ASSERT_TRUE(WaitFor([] { return EmbeddedTrayIcon().has_value(); }, kWindowWait));
  helpers_.push_back(Run({"xmessage", "not a folder"}, "xmessage"));
  ASSERT_TRUE(WaitFor([] { return ClientsOfClass("Xmessage").size() == 1; }, kWindowWait));

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int n = 1; n <= c.windows; ++n) {
      ASSERT_NO_FATAL_FAILURE(OpenFolderWindow(n));
    }
    if (c.minimizeLast) {
      ASSERT_NO_FATAL_FAILURE(Minimize(ClientsOfClass("Pcmanfm").back()));
    }

    ASSERT_NO_FATAL_FAILURE(RunFolderCommandFromTheTray());
    EXPECT_TRUE(WaitFor([] { return ClientsOfClass("Pcmanfm").empty(); }, kWindowWait))
        << ClientsOfClass("Pcmanfm").size() << " folder window(s) still open";
    EXPECT_EQ(ClientsOfClass("Xmessage").size(), 1u) << "a window of another class was closed";
    // Whatever stayed open would spoil the next round's count.
    fileManagers_.clear();
    ASSERT_TRUE(WaitFor([] { return ClientsOfClass("Pcmanfm").empty(); }, kWindowWait));
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, FolderCloserTest,
                         ::testing::Values(FolderCase{"OneWindow", 1, false},
                                           FolderCase{"TwoWindowsLastMinimized", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The display-format dialog as a user drives it: 設定(&S) → 表示形式(&D)...,
// eight digits for both styles, Enter for OK; then 1 typed into atm
// absolute and the Pa field copied through 編集(&E) → コピー(&C). The close
// keeps the new strings, and the next start shows them in the exponent
// style. Each text equals what manovo2-convert --digits 8 prints.
class DisplayFormatRun : public ProgramTest {
 protected:
  // Types 1 into atm absolute (Tab 7 times from torr absolute, where the
  // focus starts) and copies the Pa absolute field (Shift+Tab 6 times back).
  std::optional<std::string> PaTextAfterOneAtmosphere(const std::string& window) {
    CommandOutput("xdotool windowactivate --sync " + window + " key --delay 50 Tab Tab Tab Tab Tab Tab Tab 1");
    CommandOutput("xdotool key --delay 50 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab alt+e c");
    std::optional<std::string> copied;
    WaitFor([&] { return (copied = testing_support::X11ClipboardText(desktop_->display(), 2s)).has_value(); },
            kWindowWait);
    return copied;
  }

  static std::string Converted(const std::string& options) {
    std::string text = CommandOutput(std::string(MANOVO2_CONVERT_PATH) + " --digits 8 " + options + " 1 atmA PaA");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
};

TEST_F(DisplayFormatRun, EightDigitsFromTheMenuReachTheFieldsAndTheFile) {
  WriteSettings("[Setup]\r\nStayInTrayAtRun=0\r\n");
  pid_t pid = Start();
  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && FrameCorner(window); }, kWindowWait));
  CommandOutput("xdotool windowactivate --sync " + window + " key --delay 100 alt+s d");
  std::string dialog;
  ASSERT_TRUE(
      WaitFor([&] { return !(dialog = CommandOutput("xdotool search --onlyvisible --name '^表示形式$'")).empty(); },
              kWindowWait))
      << ProgramWindowsText();
  // The digit boxes by their access keys; Enter is OK.
  CommandOutput("xdotool key --delay 50 alt+p ctrl+a 8 alt+n ctrl+a 8 Return");
  ASSERT_TRUE(
      WaitFor([&] { return ReadSettings().find("exponentdigits_str=%3.8e\r\n") != std::string::npos; }, kWindowWait))
      << ReadSettings();
  EXPECT_EQ(ReadSettings(),
            "[Setup]\r\nStayInTrayAtRun=0\r\nsignificantdigits_str=%-4.8g\r\n"
            "exponentdigits_str=%3.8e\r\n");
  ASSERT_TRUE(
      WaitFor([&] { return CommandOutput("xdotool search --onlyvisible --name '^表示形式$'").empty(); }, kWindowWait));

  EXPECT_EQ(PaTextAfterOneAtmosphere(window), "101325");
  EXPECT_EQ(Converted(""), "101325");

  CommandOutput("xdotool windowactivate --sync " + window + " key alt+F4");
  ASSERT_EQ(WaitForEnd(pid, kWindowWait), 0);
  const std::string closed = ReadSettings();
  EXPECT_NE(closed.find("\nsignificantdigits_str=%-4.8g\r\n"), std::string::npos) << closed;
  EXPECT_NE(closed.find("\nexponentdigits_str=%3.8e\r\n"), std::string::npos) << closed;

  WriteSettings(closed + "ShowExpFormat=1\r\nShowExpPlusSign=1\r\n");
  pid = Start();
  ASSERT_TRUE(WaitFor([&] { return !(window = MainWindowId()).empty() && FrameCorner(window); }, kWindowWait));
  EXPECT_EQ(PaTextAfterOneAtmosphere(window), "1.0132500E+005");
  EXPECT_EQ(Converted("--exp --plus"), "1.0132500E+005");
  CommandOutput("xdotool windowactivate --sync " + window + " key alt+F4");
  EXPECT_EQ(WaitForEnd(pid, kWindowWait), 0);
}

}  // namespace
}  // namespace manovo2
