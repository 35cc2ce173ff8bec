// The tray on X11 where a StatusNotifierItem host is registered on the
// session bus while an XEmbed tray is there too, as GNOME Shell's
// AppIndicator extension offers both: Qt hands the icon to the D-Bus host,
// so the program must hand the host its menu (the host opens it at the
// icon) instead of popping one up where X last saw the pointer.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/lifecycle_texts.h"
#include "tests/support/child_process.h"
#include "tests/support/private_desktop.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "ui/qt_desktop_platform.h"

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::PrivateDesktop;
using testing_support::TempFolder;
using testing_support::WaitFor;

// Long enough for a loaded machine of two cores; waited out only on a fault.
constexpr int kWaitMs = 30000;
PrivateDesktop* desktop = nullptr;
std::filesystem::path registeredItems;

std::string FileText(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST(StatusNotifierTray, BesideAnXEmbedTrayTheHostGetsTheMenuAndOpensIt) {
  ASSERT_TRUE(desktop->StartTrayHost());
  QWidget window;
  window.resize(374, 256);
  QMenu menu;
  menu.addAction(QString::fromUtf8("開く(&O)"));
  QAction stayInTray, stayOnTop, stayInTrayAtRun, fileExit;
  QPixmap image(16, 16);
  image.fill(Qt::darkYellow);
  auto backend = std::make_unique<QtDesktopPlatform>(
      QtDesktopParts{&window, &menu, &stayInTray, &stayOnTop, &stayInTrayAtRun, &fileExit, QIcon(image)});
  backend->FinishSetUp();
  backend->AddTrayIcon(kTrayTip);
  // Qt chose the D-Bus tray, though trayer owns the XEmbed one.
  ASSERT_TRUE(QTest::qWaitFor([] { return !FileText(registeredItems).empty(); }, kWaitMs))
      << "no item registered with the watcher";

  EXPECT_TRUE(backend->TrayMenuAttached());
  backend->PopupTrayMenu(ScreenPoint{300, 700});
  QCoreApplication::processEvents();
  EXPECT_FALSE(menu.isVisible()) << "a menu of the program's own opened where X last saw the pointer";
  backend.reset();
  EXPECT_TRUE(desktop->StopTrayHost());
}

}  // namespace
}  // namespace manovo2

int main(int argc, char** argv) {
  using manovo2::testing_support::ChildProcess;
  using namespace std::chrono_literals;
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  manovo2::testing_support::TempFolder folder("manovo2-sni");
  const std::filesystem::path bus = folder.path() / "bus";
  std::unique_ptr<ChildProcess> daemon =
      ChildProcess::Start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus.string()},
                          folder.path() / "dbus-daemon.log");
  if (!daemon || !manovo2::testing_support::WaitFor([&] { return std::filesystem::exists(bus); }, 30s)) {
    std::fprintf(stderr, "cannot start a session bus\n");
    return 1;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus.string()).c_str(), 1);
  manovo2::registeredItems = folder.path() / "items";
  std::unique_ptr<ChildProcess> watcher = ChildProcess::Start(
      {MANOVO2_WATCHER_STUB_PATH, manovo2::registeredItems.string()}, folder.path() / "watcher.log");
  if (!watcher || !manovo2::testing_support::WaitFor(
                      [&] { return std::filesystem::exists(manovo2::registeredItems.string() + ".ready"); }, 30s)) {
    std::fprintf(stderr, "the StatusNotifierItem watcher did not start\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  std::string why;
  std::unique_ptr<manovo2::testing_support::PrivateDesktop> started =
      manovo2::testing_support::PrivateDesktop::Start(why);
  if (!started || !started->StartWindowManager()) {
    std::fprintf(stderr, "cannot start the test desktop: %s\n", why.c_str());
    return 1;
  }
  manovo2::desktop = started.get();
  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
