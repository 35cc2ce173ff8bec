// What the field passes and input rules need from the window: small
// interfaces that the Qt window implements and tests fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The three display check boxes, known by their names.
class DisplayCheckBoxes {
 public:
  virtual ~DisplayCheckBoxes() = default;
  virtual bool IsChecked(std::string_view name) const = 0;
  virtual void SetEnabled(std::string_view name, bool enabled) = 0;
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
  // A display check box was clicked to `checked`; the host keeps the new
  // state (a failed write is not reported).
  virtual void DisplayOptionChanged(std::string_view checkBoxName, bool checked) = 0;
};

// The boxes' object names, equal to their settings keys; they keep the old
// spelling because tests and assistive tools find the boxes by these names.
inline constexpr std::string_view kShowExpFormatBox = "ShowExpFormat";
inline constexpr std::string_view kShowExpPlusSignBox = "ShowExpPlusSign";
inline constexpr std::string_view kShowExpZeroSuppressBox = "ShowExpZeroSuppress";

}  // namespace manovo2
