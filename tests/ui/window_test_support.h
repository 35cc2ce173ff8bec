// A shown, active main window over a settings file in a temporary folder,
// and a closer for the modal boxes that the window opens.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "settings/settings_file.h"
#include "ui/main_window.h"

class QLineEdit;

namespace manovo2::testing_support {

class ShownWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MainWindow& Window() { return *window_; }
  QLineEdit& Edit(int tag) { return *window_->Edit(tag); }
  std::filesystem::path SettingsPath() const;
  // The settings file's text, "" when there is none.
  std::string SettingsText() const;
  // Focuses the field and selects its whole text, as a click would.
  void ClickField(int tag);

 private:
  QTemporaryDir folder_;
  std::unique_ptr<SettingsFile> settings_;
  std::unique_ptr<MainWindow> window_;
};

// What a modal box showed before it was closed with its OK button.
struct ModalBoxSeen {
  bool seen = false;
  QString title;
  QString text;
  QString shownText;    // as drawn (see shown_box_text.h)
  int icon = -1;        // QMessageBox::Icon
  int buttonCount = 0;  // buttons in the box
};

// Watches for the next modal QMessageBox (for a few seconds at most),
// records it and presses its OK button, so a test can run code that blocks
// in exec().
std::shared_ptr<ModalBoxSeen> CloseNextModalBox();

}  // namespace manovo2::testing_support
