// The display-format dialog of 設定 → 表示形式(&D)...: for each style the
// significant digits and the format string itself, and a preview of the
// present value through the program's own formatter. OK is possible only
// while both strings format every value and read back from the settings
// file as typed.
//
//   DisplayFormatDialog dialog(window, synchronizer.CurrentDisplayOptions(),
//                              PreviewValues(synchronizer.State().DisplayValues()));
//   if (dialog.exec() == QDialog::Accepted) keep(dialog.ChosenFormats());
#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <string>

#include "core/float80.h"
#include "core/format_value.h"
#include "core/units.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace manovo2 {

enum class DisplayStyle { kPlain, kExponent };
inline constexpr int kDisplayStyleCount = 2;

// The fields the preview shows, in its rows: Pa, kPa, torr and atm, absolute.
inline constexpr std::array<int, 4> kPreviewTags{15, 3, 1, 7};
using PreviewArray = std::array<Extended, kPreviewTags.size()>;
PreviewArray PreviewValues(const DisplayArray& values);

struct DisplayFormats {
  std::string significantFormat;
  std::string exponentFormat;
};

class DisplayFormatDialog final : public QDialog {
  Q_OBJECT

 public:
  // Opens on `current`'s formats as they are; the preview uses its box
  // options for the exponent style.
  DisplayFormatDialog(QWidget* parent, const DisplayOptions& current, const PreviewArray& values);

  DisplayFormats ChosenFormats() const;

  QSpinBox* Digits(DisplayStyle style) const;
  QLineEdit* Format(DisplayStyle style) const;
  // The preview text of row 0..3 (kPreviewTags); empty while the style's
  // string is refused.
  QString PreviewText(DisplayStyle style, std::size_t row) const;
  // The message shown in place of the style's preview; empty when none.
  QString ErrorText(DisplayStyle style) const;
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* ResetButton() const { return resetButton_; }

 private:
  struct StyleControls {
    QSpinBox* digits = nullptr;
    QLineEdit* format = nullptr;
    QStackedWidget* preview = nullptr;
    std::array<QLabel*, kPreviewTags.size()> values{};
    QLabel* error = nullptr;
  };

  void CreateControls();
  QWidget* CreateStyleBox(DisplayStyle style);
  QWidget* CreatePreview();
  QStackedWidget* CreatePreviewColumn(DisplayStyle style, int width);
  QWidget* CreateButtons();
  void ConnectEvents(DisplayStyle style);
  void OnFormatEdited(DisplayStyle style);
  void OnDigitsChanged(DisplayStyle style, int digits);
  void ResetFormats();
  void UpdatePreview();
  // The error of `style`'s string, or nothing; shows its texts either way.
  std::optional<std::string> ShowStylePreview(DisplayStyle style);
  DisplayOptions OptionsFor(DisplayStyle style) const;
  StyleControls& Controls(DisplayStyle style) { return styles_.at(static_cast<std::size_t>(style)); }
  const StyleControls& Controls(DisplayStyle style) const { return styles_.at(static_cast<std::size_t>(style)); }

  DisplayOptions current_;
  PreviewArray values_;
  std::array<StyleControls, kDisplayStyleCount> styles_{};
  QPushButton* okButton_ = nullptr;
  QPushButton* resetButton_ = nullptr;
};

}  // namespace manovo2
