// The main window's font-dependent layout: the fields' face, the unit
// labels' places (unit_label_fit.h) and the check boxes' caption widths,
// from font answers kept from the last start (desktop/font_answers.h)
// where they hold them, else worked out by drawing and measuring.
//
//   FontAnswerSource source(kept);               // nullptr: work all out
//   edit->setFont(source.FieldFace());
//   FitUnitLabels(client, source.Measurer());
//   FitCheckBoxCaptions(client, source);
//   FontAnswers used = source.Used();            // what the window shows
#pragma once

#include <QFont>

#include <string_view>

#include "desktop/font_answers.h"
#include "ui/unit_label_layout.h"

class QCheckBox;
class QWidget;

namespace manovo2 {

class FontAnswerSource {
 public:
  // `kept` (may be nullptr) must outlive the source.
  explicit FontAnswerSource(const FontAnswers* kept) : kept_(kept) {}

  QFont FieldFace();
  TextMeasure Measure(std::string_view text, int pixels);
  MeasureText Measurer();
  // The width the box asks for its caption (CheckBoxWidthHint).
  int CaptionWidth(const QCheckBox& box);

  // Every answer given so far, kept or worked out; no key.
  const FontAnswers& Used() const { return used_; }

 private:
  const FontAnswers* kept_;
  FontAnswers used_;
};

// The fields' face at the window's size, by its family.
QFont FieldFaceOfFamily(const std::string& family);

// A caption wider than its designed box widens the box, as far as the
// next control on its line or the window's edge; never narrower than
// designed.
void FitCheckBoxCaptions(QWidget& client, FontAnswerSource& source);

// The answers for `client` as drawing and measuring give them now; the
// window is left as it is.
FontAnswers WorkOutFontAnswers(const QWidget& client);

// Lays `client` out again from `answers`: the fields' face, the labels and
// the captions.
void RefitWindowFonts(QWidget& client, const FontAnswers& answers);

}  // namespace manovo2
