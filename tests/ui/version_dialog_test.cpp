// The version dialog: its lines, Enter and Escape, and where it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "desktop/version_command.h"
#include "ui/main_window_font.h"
#include "ui/version_dialog.h"

namespace manovo2 {
namespace {

// Runs `step` once the dialog's modal loop is up.
void WhileModal(VersionDialog& dialog, std::function<void()> step) {
  QTimer::singleShot(0, &dialog, [&dialog, step] {
    QTRY_VERIFY(dialog.isVisible());
    step();
  });
}

TEST(VersionDialog, ShowsTheLinesAndClosesOnEnterNotEscape) {
  VersionDialog dialog;
  bool escapeKeptItOpen = false;
  WhileModal(dialog, [&] {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    escapeKeptItOpen = dialog.isVisible();
    QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
  });
  dialog.ShowModal("Manovo2 0.9.0.11", "2008-Feb-24(Sun)");
  EXPECT_TRUE(escapeKeptItOpen);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Line(VersionLine::kProgramVersion)->text(), "Manovo2 0.9.0.11");
  EXPECT_EQ(dialog.Line(VersionLine::kBuildDate)->text(), "2008-Feb-24(Sun)");
  EXPECT_EQ(dialog.Line(VersionLine::kGuideLink)->text(), QStringLiteral("ユーザーガイド (guide.html)"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン表示"));
  EXPECT_EQ(dialog.size(), QSize(259, 155));
  EXPECT_EQ(dialog.OkButton()->geometry(), QRect(167, 117, 75, 25));
}

TEST(VersionDialog, AddressClickKeepsTheDialogOpen) {
  VersionDialog dialog;
  QSignalSpy requested(&dialog, &VersionDialog::GuideRequested);
  bool stillOpen = false;
  WhileModal(dialog, [&] {
    QTest::mouseClick(dialog.Line(VersionLine::kGuideLink), Qt::LeftButton);
    QTest::mouseClick(dialog.Line(VersionLine::kGuideLink), Qt::LeftButton);
    stillOpen = dialog.isVisible();
    dialog.OkButton()->click();
  });
  dialog.ShowModal("v", "d");
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(requested.count(), 2);
  // Run from the build folder: the guide in the source tree, as a file.
  const QUrl guide = requested.at(0).at(0).toUrl();
  EXPECT_TRUE(guide.isLocalFile()) << guide.toString().toStdString();
  EXPECT_TRUE(guide.toLocalFile().endsWith("/docs/guide.html")) << guide.toString().toStdString();
  EXPECT_TRUE(QFileInfo(guide.toLocalFile()).isFile()) << guide.toString().toStdString();
}

// Only a left click, pressed and released over the address, opens it.
TEST(VersionDialog, OnlyALeftClickOverTheAddressOpensIt) {
  VersionDialog dialog;
  QSignalSpy requested(&dialog, &VersionDialog::GuideRequested);
  int afterOtherButtons = -1;
  int afterDragOff = -1;
  WhileModal(dialog, [&] {
    QLabel* address = dialog.Line(VersionLine::kGuideLink);
    QTest::mouseClick(address, Qt::RightButton);
    QTest::mouseClick(address, Qt::MiddleButton);
    afterOtherButtons = requested.count();
    // Pressed on the address, released beside it.
    QTest::mousePress(address, Qt::LeftButton);
    QTest::mouseRelease(address, Qt::LeftButton, {}, QPoint(address->width() + 20, address->height() / 2));
    // Released over it without a press there first.
    QTest::mouseRelease(address, Qt::LeftButton);
    afterDragOff = requested.count();
    QTest::mouseClick(address, Qt::LeftButton);
    dialog.OkButton()->click();
  });
  dialog.ShowModal("v", "d");
  EXPECT_EQ(afterOtherButtons, 0);
  EXPECT_EQ(afterDragOff, 0);
  EXPECT_EQ(requested.count(), 1);
}

TEST(VersionDialog, CentredAtFirstOpeningThenWhereItWasLeft) {
  VersionDialog dialog;
  QPoint first;
  WhileModal(dialog, [&] {
    first = dialog.pos();
    dialog.move(first + QPoint(40, 30));
    dialog.OkButton()->click();
  });
  dialog.ShowModal("v", "d");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_NEAR(first.x(), screen.x() + (screen.width() - dialog.frameGeometry().width()) / 2, 2);
  EXPECT_NEAR(first.y(), screen.y() + (screen.height() - dialog.frameGeometry().height()) / 2, 2);
  QPoint second;
  WhileModal(dialog, [&] {
    second = dialog.pos();
    dialog.OkButton()->click();
  });
  dialog.ShowModal("v", "d");
  EXPECT_EQ(second, first + QPoint(40, 30));
}

// Every line shows whole, in the main window's 12 px font: the text's width
// from x 57 stays inside the fixed client area, and the label is as wide as
// its text.
TEST(VersionDialog, EveryLineFitsInTheWindowFont) {
  VersionDialog dialog;
  WhileModal(dialog, [&] { dialog.OkButton()->click(); });
  dialog.ShowModal("Manovo2 0.9.0.11", "2008-Feb-24(Sun)");
  const QFont windowFont = WindowFont(12);
  for (VersionLine line : {VersionLine::kCopyright, VersionLine::kProgramVersion, VersionLine::kGuideLink,
                           VersionLine::kBuildDate, VersionLine::kDescription}) {
    const QLabel* label = dialog.Line(line);
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
    EXPECT_EQ(label->font().family().toStdString(), windowFont.family().toStdString());
    EXPECT_EQ(label->font().pixelSize(), 12);
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_LE(label->x() + textWidth, dialog.width() - 4) << "text width " << textWidth;
    EXPECT_GE(label->width(), textWidth);
  }
}

}  // namespace
}  // namespace manovo2
