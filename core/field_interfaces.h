// What the field passes and input rules need from the window: small
// interfaces that the Qt window implements and tests fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/options.h"

namespace manovo2 {

// One of the eighteen pressure fields. Texts are UTF-8; positions count
// characters.
class Field {
 public:
  virtual ~Field() = default;
  virtual int Tag() const = 0;
  virtual std::string Text() const = 0;
  // Replaces the text. When the new text differs, the field raises its
  // change event before this returns; an equal text raises nothing.
  virtual void SetText(const std::string& text) = 0;
  // The caret: the start of the selection.
  virtual int CaretPosition() const = 0;
  virtual void SetSelection(int start, int length) = 0;
};

// The display check boxes, known by the options they show.
class DisplayCheckBoxes {
 public:
  virtual ~DisplayCheckBoxes() = default;
  virtual bool IsChecked(Option option) const = 0;
  virtual void SetEnabled(Option option, bool enabled) = 0;
};

// Dialogs, clipboard and focus.
class FieldHost {
 public:
  virtual ~FieldHost() = default;
  // The modal not-a-number box (one OK button, no icon); returns when closed.
  virtual void ShowNotANumber(const std::string& message) = 0;
  // The standard error report for errors no handler catches.
  virtual void ReportError(const std::string& message) = 0;
  // Plain text on the clipboard, "" when it holds none; nullopt when the
  // clipboard cannot be read.
  virtual std::optional<std::string> ClipboardText() = 0;
  // False when the clipboard could not be written.
  virtual bool SetClipboardText(const std::string& text) = 0;
  // The field that has the focus, or nullptr when the focus is elsewhere.
  virtual Field* ActiveField() = 0;
};

}  // namespace manovo2
