// The version dialog: its lines, Enter and Escape, and where it opens.
#include <gtest/gtest.h>

#include <QApplication>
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
void WhileModal(TForm2& dialog, std::function<void()> step) {
  QTimer::singleShot(0, &dialog, [&dialog, step] {
    QTRY_VERIFY(dialog.isVisible());
    step();
  });
}

TEST(VersionDialog, ShowsTheLinesAndClosesOnEnterNotEscape) {
  TForm2 dialog;
  bool escapeKeptItOpen = false;
  WhileModal(dialog, [&] {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    escapeKeptItOpen = dialog.isVisible();
    QTest::keyClick(dialog.Button1(), Qt::Key_Return);
  });
  dialog.ShowModal("Manovo2 0.9.0.11", "2008-Feb-24(Sun)");
  EXPECT_TRUE(escapeKeptItOpen);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Label(2)->text(), "Manovo2 0.9.0.11");
  EXPECT_EQ(dialog.Label(4)->text(), "2008-Feb-24(Sun)");
  EXPECT_EQ(dialog.Label(3)->text().toStdString(), std::string(kHomePageAddress));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン表示"));
  EXPECT_EQ(dialog.size(), QSize(259, 155));
  EXPECT_EQ(dialog.Button1()->geometry(), QRect(167, 117, 75, 25));
}

TEST(VersionDialog, AddressClickKeepsTheDialogOpen) {
  TForm2 dialog;
  QSignalSpy requested(&dialog, &TForm2::homePageRequested);
  bool stillOpen = false;
  WhileModal(dialog, [&] {
    QTest::mouseClick(dialog.Label(3), Qt::LeftButton);
    QTest::mouseClick(dialog.Label(3), Qt::LeftButton);
    stillOpen = dialog.isVisible();
    dialog.Button1()->click();
  });
  dialog.ShowModal("v", "d");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(requested.count(), 2);
}

TEST(VersionDialog, CentredAtFirstOpeningThenWhereItWasLeft) {
  TForm2 dialog;
  QPoint first;
  WhileModal(dialog, [&] {
    first = dialog.pos();
    dialog.move(first + QPoint(40, 30));
    dialog.Button1()->click();
  });
  dialog.ShowModal("v", "d");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_NEAR(first.x(), screen.x() + (screen.width() - dialog.frameGeometry().width()) / 2, 2);
  EXPECT_NEAR(first.y(), screen.y() + (screen.height() - dialog.frameGeometry().height()) / 2, 2);
  QPoint second;
  WhileModal(dialog, [&] {
    second = dialog.pos();
    dialog.Button1()->click();
  });
  dialog.ShowModal("v", "d");
  EXPECT_EQ(second, first + QPoint(40, 30));
}

// Every line shows whole, in the main window's 12 px font: the text's width
// from x 57 stays inside the fixed client area, and the label is as wide as
// its text.
TEST(VersionDialog, EveryLineFitsInTheWindowFont) {
  TForm2 dialog;
  WhileModal(dialog, [&] { dialog.Button1()->click(); });
  dialog.ShowModal("Manovo2 0.9.0.11", "2008-Feb-24(Sun)");
  const QFont windowFont = WindowFont(12);
  for (int number = 1; number <= 5; ++number) {
    const QLabel* label = dialog.Label(number);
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
