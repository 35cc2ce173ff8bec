// The version dialog: its lines, Enter and Escape, and where it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "version_command.h"
#include "version_dialog.h"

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

}  // namespace
}  // namespace manovo2
