// The program's message boxes: modal, one OK button, and their text shown
// as plain text. A QMessageBox guesses rich text from a "<" in its text, and
// these texts carry what a user pasted, a settings file held or the system
// said: they are shown byte for byte, tags and line breaks included.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace manovo2 {

// Returns once the user has closed the box. Without a parent the box is
// centred on the screen.
void ShowPlainTextBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent = nullptr);

}  // namespace manovo2
