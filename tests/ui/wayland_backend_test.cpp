// The Qt desktop backend running natively on Wayland, in a headless weston
// that the test starts itself: what it cannot do there it says so, and it
// hides nothing the user chose.
#include "ui/qt_desktop_platform.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/support/loaded_modules.h"
#include "tests/support/temp_folder.h"
#include "tests/support/weston_session.h"

namespace manovo2 {
namespace {

std::string skipReason;  // why there is no Wayland session; empty when there is

class WaylandBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    window.resize(374, 256);
    QPixmap image(16, 16);
    image.fill(Qt::darkYellow);
    stayOnTop.setCheckable(true);
    stayOnTop.setChecked(true);  // the stored StayOnTop=1
    backend = std::make_unique<QtDesktopPlatform>(
        QtDesktopParts{&window, &menu, &stayInTray, &stayOnTop, &startInTray, &fileExit, QIcon(image)});
    backend->FinishSetUp();
  }

  QWidget window;
  QMenu menu;
  QAction stayInTray{"StayInTray"};
  QAction stayOnTop{"StayOnTop"};
  QAction startInTray{"StayInTrayAtRun"};
  QAction fileExit{"Exit"};
  std::unique_ptr<QtDesktopPlatform> backend;
};

TEST_F(WaylandBackendTest, RunsNativelyOnWayland) {
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
  EXPECT_TRUE(QtDesktopPlatform::NativeWayland());
}

// Disabling the action and clearing its mark are separate things: the mark set in SetUp has to
// survive, since it stands for the user's stored choice.
TEST_F(WaylandBackendTest, StayOnTopIsDisabledWithItsCheckMarkKept) {
  EXPECT_FALSE(stayOnTop.isEnabled());
  EXPECT_TRUE(stayOnTop.isChecked());
  EXPECT_TRUE(stayInTray.isEnabled()) << "only what Wayland forbids is disabled";
}

TEST_F(WaylandBackendTest, ThePlaceIsUnknownAndNoWorkAreaIsClaimed) {
  backend->Show();
  // Wait until the window is exposed, so the unknown place is the answer for a shown window and
  // not just for one that is not up yet.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(backend->KnowsWindowPosition());
  EXPECT_FALSE(backend->WorkArea().has_value());
}

TEST_F(WaylandBackendTest, TheTrayMenuIsAttachedToTheIconAndNeverPoppedUpAsAWindow) {
  const auto* icon = backend->findChild<QSystemTrayIcon*>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->contextMenu(), &menu);
  backend->PopupTrayMenu({200, 150});
  QCoreApplication::processEvents();  // a popup would be visible by now
  EXPECT_FALSE(menu.isVisible());
}

}  // namespace
}  // namespace manovo2

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  manovo2::testing_support::TempFolder folder("manovo2-wayland-backend");
  std::string why;
  std::unique_ptr<manovo2::testing_support::WestonSession> weston =
      manovo2::testing_support::WestonSession::Start(folder.path(), why);
  if (!weston) {
    manovo2::skipReason = "no Wayland session to test in: " + why;
    return RUN_ALL_TESTS();
  }
  setenv("WAYLAND_DISPLAY", weston->waylandDisplay().c_str(), 1);
  setenv("XDG_RUNTIME_DIR", weston->runtimeFolder().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "wayland", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/manovo2-no-session-bus", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  QApplication app(argc, argv);
  const int result = RUN_ALL_TESTS();
  // Qt's Wayland plugin unloads what it loaded when the application ends,
  // before the leak check runs.
  manovo2::testing_support::PinLoadedModules();
  return result;
}
