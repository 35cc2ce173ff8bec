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

#include "core/field_sync.h"
#include "core/options.h"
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
    EXPECT_EQ(windows.Lifecycle().State().startInTrayChecked, expected);
    const std::string line = std::string("StayInTrayAtRun=") + (expected ? "1" : "0") + "\r\n";
    EXPECT_NE(FileText(settings).find(line), std::string::npos) << FileText(settings);
  }
  EXPECT_EQ(windows.Window().StayInTrayItem()->isChecked(), trayModeBefore) << "tray mode stays as it is";
}


// Every option that a control shows reaches that control from the file at
// start, found by its option: a box renamed away from its option silently
// stopped loading it. Each stored value is the opposite of the default.
TEST(ProgramWindowsOptions, EachStoredOptionReachesTheControlThatShowsIt) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path settings = std::filesystem::path(folder.path().toStdString()) / "manovo2.ini";
  std::string file = "[Setup]\r\n";
  for (const OptionRow& row : kOptionTable) {
    if (row.kind == OptionKind::kFlag) file += std::string(row.key) + "=" + (row.defaultNumber != 0 ? "0" : "1") + "\r\n";
  }
  file += "significantdigits_str=%-6.3g\r\nexponentdigits_str=%4.2e\r\n";
  std::ofstream(settings, std::ios::binary) << file;

  ProgramWindows windows(settings);
  MainWindow& window = windows.Window();
  int boxes = 0;
  for (const OptionRow& row : kOptionTable) {
    SCOPED_TRACE(std::string(row.key));
    switch (row.control) {
      case OptionControl::kCheckBox:
        ++boxes;
        ASSERT_NE(window.CheckBox(row.option), nullptr);
        EXPECT_EQ(window.CheckBox(row.option)->isChecked(), row.defaultNumber == 0);
        break;
      case OptionControl::kMenuItem:
        ASSERT_NE(window.MenuItem(ControlName(row.option)), nullptr);
        EXPECT_EQ(window.MenuItem(ControlName(row.option))->isChecked(), row.defaultNumber == 0);
        break;
      case OptionControl::kFormatDialog:
      case OptionControl::kNone: break;
    }
  }
  EXPECT_EQ(window.findChildren<QCheckBox*>().size(), boxes) << "every box shows an option";
  const DisplayOptions shown = window.Synchronizer().CurrentDisplayOptions();
  EXPECT_EQ(shown.significantFormat, "%-6.3g");
  EXPECT_EQ(shown.exponentFormat, "%4.2e");
}

}  // namespace
}  // namespace manovo2
