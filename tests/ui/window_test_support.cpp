/*
 * Gives each test its own temporary folder, settings file and active main window, and closes modal
 * boxes for it. A test calls CloseNextModalBox before the code that blocks in exec(); the box's
 * own event loop then runs the polling timers, which fill the shared result and end the box.
 */
#include "tests/ui/window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "tests/ui/shown_box_text.h"

namespace manovo2::testing_support {

void ShownWindowTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  settings_ = std::make_unique<SettingsFile>(SettingsPath());
  window_ = std::make_unique<MainWindow>(*settings_);
  window_->show();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

// The window goes first: it was built on a reference to the settings, which stay alive as a
// member.
void ShownWindowTest::TearDown() { window_.reset(); }

std::filesystem::path ShownWindowTest::SettingsPath() const {
  return std::filesystem::path(folder_.path().toStdString()) / "manovo2.ini";
}

std::string ShownWindowTest::SettingsText() const {
  std::ifstream file(SettingsPath(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void ShownWindowTest::ClickField(int tag) {
  QLineEdit& edit = Edit(tag);
  QTest::mouseClick(&edit, Qt::LeftButton);
  ASSERT_TRUE(edit.hasFocus());
  ASSERT_EQ(edit.selectedText(), edit.text());
}

namespace {

constexpr int kPollIntervalMs = 10;
constexpr int kPollAttempts = 500;

// Each one-shot timer holds its own shared pointer, so the result outlives a test that drops it.
// 500 retries 10 ms apart wait about 5 s; after that seen stays false.
void PollForModalBox(const std::shared_ptr<ModalBoxSeen>& result, int attemptsLeft) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) {
    if (attemptsLeft > 0) {
      QTimer::singleShot(kPollIntervalMs, [result, attemptsLeft] { PollForModalBox(result, attemptsLeft - 1); });
    }
    return;
  }
  // Everything is read before the click, since the box's owner may destroy it once it closes.
  result->seen = true;
  result->title = box->windowTitle();
  result->text = box->text();
  result->shownText = ShownBoxText(*box);
  result->icon = box->icon();
  result->buttonCount = static_cast<int>(box->buttons().size());
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    // A box without an OK button is still closed, or exec() would block the test.
    box->reject();
  }
}

}  // namespace

std::shared_ptr<ModalBoxSeen> CloseNextModalBox() {
  auto result = std::make_shared<ModalBoxSeen>();
  QTimer::singleShot(0, [result] { PollForModalBox(result, kPollAttempts); });
  return result;
}

}  // namespace manovo2::testing_support
