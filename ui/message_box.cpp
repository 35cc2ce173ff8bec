#include "ui/message_box.h"

namespace manovo2 {

void ShowPlainTextBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent) {
  QMessageBox box(icon, caption, QString(), QMessageBox::Ok, parent);
  // Before the text, so it is never laid out as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.exec();
}

}  // namespace manovo2
