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
#include <optional>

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

// The dialog's outer rectangle, frame included, in screen pixels.
std::optional<QRect> FramePixels(const QWidget& dialog) {
  X11WindowManager x11;
  const auto id = static_cast<std::uint32_t>(dialog.windowHandle()->winId());
  const std::optional<RootPoint> corner = x11.FrameCorner(id);
  const std::optional<FrameExtents> extents = x11.FrameOf(id);
  if (!corner || !extents) return std::nullopt;
  const qreal ratio = dialog.devicePixelRatioF();
  return QRect(corner->x, corner->y, qRound(dialog.width() * ratio) + extents->left + extents->right,
               qRound(dialog.height() * ratio) + extents->top + extents->bottom);
}

QSize ScreenPixels() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen->geometry().size() * screen->devicePixelRatio();
}

// At a scale other than 1 Qt's own units round, so a pixel either way is as
// centred as it gets.
int CentringTolerance() { return QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0 ? 0 : 1; }

bool IsCentred(const QRect& frame) {
  const QSize screen = ScreenPixels();
  return std::abs(frame.x() - (screen.width() - frame.width()) / 2) <= CentringTolerance() &&
         std::abs(frame.y() - (screen.height() - frame.height()) / 2) <= CentringTolerance();
}

// Also run at QT_SCALE_FACTOR 1.5 and 2 (see CMakeLists.txt): the frame is
// in pixels there, the dialog's size in Qt's units.
TEST(VersionDialogOnX11, FirstOpeningCentresTheWholeFrame) {
  VersionDialog dialog;
  QRect frame;
  QRect client;
  std::optional<QRect> pixels;
  WhileFramed(dialog, [&] {
    frame = dialog.frameGeometry();
    client = dialog.geometry();
    // The X server may still be carrying out the move when Qt already
    // knows the frame: wait for a centred frame, keep the last one seen.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          pixels = FramePixels(dialog);
          return pixels && IsCentred(*pixels);
        },
        kWaitMs));
    dialog.OkButton()->click();
  });
  dialog.ShowModal("Manovo2 0.9.0.11", "2008-Feb-24(Sun)");
  ASSERT_GT(frame.height(), client.height()) << "openbox gave the dialog no title bar";
  // In screen pixels, as the X server has it.
  ASSERT_TRUE(pixels.has_value()) << "the dialog's frame was not read";
  const QSize screen = ScreenPixels();
  EXPECT_NEAR(pixels->x(), (screen.width() - pixels->width()) / 2, CentringTolerance());
  EXPECT_NEAR(pixels->y(), (screen.height() - pixels->height()) / 2, CentringTolerance());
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
