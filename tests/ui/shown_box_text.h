// What a message box's text looks like on the screen: its label's
// accessible name, which Qt takes from the drawn document, so rich text
// shows there as it is drawn, tags and line breaks gone.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>

namespace manovo2::testing_support {

inline QString ShownBoxText(const QMessageBox& box) {
  for (QLabel* label : box.findChildren<QLabel*>()) {
    if (label->text() != box.text()) continue;
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
    return reader != nullptr ? reader->text(QAccessible::Name) : QString();
  }
  return {};
}

}  // namespace manovo2::testing_support
