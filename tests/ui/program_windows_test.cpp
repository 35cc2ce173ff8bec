// The windows as the program assembles them: a menu item reaches its
// life-cycle decision, which keeps the check mark, its own state and the
// settings file in step.
#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/lifecycle.h"
#include "ui/main_window.h"
#include "ui/program_windows.h"

namespace manovo2 {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ProgramWindowsMenus, StartInTrayFlipsItsMarkItsStateAndItsSetting) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path settings = std::filesystem::path(folder.path().toStdString()) / "manovo2.ini";
  ProgramWindows windows(settings);
  QAction* item = windows.Window().StartInTrayItem();
  const bool trayModeBefore = windows.Window().StayInTrayItem()->isChecked();
  ASSERT_TRUE(item->isChecked()) << "no settings file: the program starts in the tray";

  for (const bool expected : {false, true, false}) {
    SCOPED_TRACE(expected ? "on" : "off");
    item->trigger();
    EXPECT_EQ(item->isChecked(), expected);
    EXPECT_EQ(windows.Lifecycle().State().StartInTrayChecked, expected);
    const std::string line = std::string("StayInTrayAtRun=") + (expected ? "1" : "0") + "\r\n";
    EXPECT_NE(FileText(settings).find(line), std::string::npos) << FileText(settings);
  }
  EXPECT_EQ(windows.Window().StayInTrayItem()->isChecked(), trayModeBefore) << "tray mode stays as it is";
}


// Every option that a control shows reaches that control from the file at
// start: a control renamed away from its option would silently stop
// loading it.
TEST(ProgramWindowsOptions, EachStoredOptionReachesTheControlThatShowsIt) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path settings = std::filesystem::path(folder.path().toStdString()) / "manovo2.ini";
  std::ofstream(settings, std::ios::binary) << "[Setup]\r\nStayInTrayAtRun=0\r\nStayOnTop=1\r\nShowExpFormat=1\r\n"
                                               "ShowExpPlusSign=1\r\nShowExpZeroSuppress=1\r\n";
  ProgramWindows windows(settings);
  MainWindow& window = windows.Window();
  const auto boxes = window.findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 3);
  for (const QCheckBox* box : boxes) EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
  EXPECT_TRUE(window.StayOnTopItem()->isChecked());
  EXPECT_FALSE(window.StartInTrayItem()->isChecked());
}

}  // namespace
}  // namespace manovo2
