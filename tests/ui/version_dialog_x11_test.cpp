// The version dialog on a private X server under openbox: the window
// manager's frame counts when the dialog is first centred.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/x11_window_manager.h"
#include "tests/support/private_desktop.h"
#include "ui/version_dialog.h"

namespace manovo2 {
namespace {

// Long enough for a loaded machine of two cores; waited out only on a fault.
constexpr int kWaitMs = 30000;

// Runs `step` once the dialog is up and framed by the window manager.
void WhileFramed(VersionDialog& dialog, std::function<void()> step) {
  QTimer::singleShot(0, &dialog, [&dialog, step] {
    const bool framed =
        QTest::qWaitFor([&] { return dialog.isVisible() && dialog.frameGeometry() != dialog.geometry(); }, kWaitMs);
    EXPECT_TRUE(framed) << "the window manager framed no dialog";
    step();
  });
}

TEST(VersionDialogOnX11, FirstOpeningCentresTheWholeFrame) {
  VersionDialog dialog;
  QRect frame;
  QRect client;
  WhileFramed(dialog, [&] {
    frame = dialog.frameGeometry();
    client = dialog.geometry();
    dialog.OkButton()->click();
  });
  dialog.ShowModal("Manovo2 0.9.0.11", "2008-Feb-24(Sun)");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_GT(frame.height(), client.height()) << "openbox gave the dialog no title bar";
  EXPECT_EQ(frame.x(), screen.x() + (screen.width() - frame.width()) / 2);
  EXPECT_EQ(frame.y(), screen.y() + (screen.height() - frame.height()) / 2);
}

// The window manager answers for a window that is not mapped yet; the frame
// it promises is the frame it then puts around the dialog.
TEST(FrameExtents, AnsweredBeforeTheWindowIsMapped) {
  VersionDialog dialog;
  const std::optional<FrameExtents> extents = X11WindowManager().FrameBeforeMapping(
      static_cast<std::uint32_t>(dialog.winId()), std::chrono::milliseconds(kWaitMs));
  ASSERT_TRUE(extents.has_value());
  EXPECT_GT(extents->top, 0) << "a title bar";
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace manovo2

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  std::string why;
  std::unique_ptr<manovo2::testing_support::PrivateDesktop> desktop =
      manovo2::testing_support::PrivateDesktop::Start(why);
  if (!desktop) {
    std::fprintf(stderr, "cannot start the test desktop: %s\n", why.c_str());
    return 1;
  }
  if (!desktop->StartWindowManager()) {
    std::fprintf(stderr, "openbox did not start on %s\n", desktop->display().c_str());
    return 1;
  }
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
