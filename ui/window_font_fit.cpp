/*
 * Answers the window's font questions from kept answers or by measuring, and lays out the controls
 * that depend on them. Each answer a FontAnswerSource gives is also recorded in used_, so after a
 * layout Used() holds what that layout needed. WorkOutFontAnswers asks the same questions with
 * nothing kept, only to fill that record, while RefitWindowFonts applies a given set to the
 * fields, unit labels and check boxes.
 */
#include "ui/window_font_fit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>

#include "ui/check_box_caption.h"
#include "ui/control_table.h"
#include "ui/field_font.h"
#include "ui/qt_text.h"
#include "ui/unit_label_fit.h"

namespace manovo2 {
namespace {

// The order must match the indices FromKept reads, from advance at 0 to inkBottom at 6.
KeptTextMeasure Kept(const TextMeasure& m) {
  return {m.advance, m.ascent, m.descent, m.inkLeft, m.inkTop, m.inkRight, m.inkBottom};
}

TextMeasure FromKept(const KeptTextMeasure& k) { return {k[0], k[1], k[2], k[3], k[4], k[5], k[6]}; }

template <typename Map>
const typename Map::mapped_type* Found(const Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found != map.end() ? &found->second : nullptr;
}

int DesignedWidth(const QWidget& control) {
  const std::string name = control.objectName().toStdString();
  for (const ControlLayout& layout : kControlTable) {
    if (ObjectName(layout) == name) return layout.width;
  }
  // A control that is not in the table counts its present width as the designed one.
  return control.width();
}

}  // namespace

QFont FieldFaceOfFamily(const std::string& family) {
  QFont face(QString::fromStdString(family));
  face.setPixelSize(kWindowFontPixels);
  return face;
}

QFont FontAnswerSource::FieldFace() {
  if (kept_ != nullptr) {
    used_.fieldFamily = kept_->fieldFamily;
    return FieldFaceOfFamily(used_.fieldFamily);
  }
  const QFont face = FieldFont(kWindowFontPixels);
  used_.fieldFamily = face.family().toStdString();
  return face;
}

TextMeasure FontAnswerSource::Measure(std::string_view text, int pixels) {
  auto key = std::make_pair(std::string(text), pixels);
  // A repeated question gets its first answer again, so one layout never mixes two measures of the
  // same text and size.
  if (const auto used = used_.measures.find(key); used != used_.measures.end()) return FromKept(used->second);
  const KeptTextMeasure* kept = kept_ != nullptr ? Found(kept_->measures, key) : nullptr;
  // An answer the last start did not need is measured now.
  const KeptTextMeasure measure = kept != nullptr ? *kept : Kept(MeasureInWindowFont(text, pixels));
  used_.measures.emplace(std::move(key), measure);
  return FromKept(measure);
}

MeasureText FontAnswerSource::Measurer() {
  // The returned function holds a pointer to this source and must not be called after the source
  // is gone.
  return [this](std::string_view text, int pixels) { return Measure(text, pixels); };
}

int FontAnswerSource::CaptionWidth(const QCheckBox& box) {
  const std::string name = box.objectName().toStdString();
  const std::string caption = box.text().toStdString();
  const KeptCaption* kept = kept_ != nullptr ? Found(kept_->captions, name) : nullptr;
  // A kept width counts only while the box still shows the caption it was measured for; a changed
  // text is measured afresh.
  const int width = kept != nullptr && kept->caption == caption ? kept->width : CheckBoxWidthHint(box);
  used_.captions.insert_or_assign(name, KeptCaption{caption, width});
  return width;
}

void FitCheckBoxCaptions(QWidget& client, FontAnswerSource& source) {
  const auto boxes = client.findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
  for (QCheckBox* box : boxes) {
    const int designed = DesignedWidth(*box);
    int room = kClientWidth - box->x();
    for (const QCheckBox* other : boxes) {
      if (other->x() > box->x() && other->y() < box->geometry().bottom() && box->y() < other->geometry().bottom()) {
        // One pixel stays free before the neighbour: a box at x 10 with another at 150 gets 150 -
        // 1 - 10 = 139.
        room = std::min(room, other->x() - 1 - box->x());
      }
    }
    // The upper bound is raised to the designed width because std::clamp needs its bounds in
    // order. With 100 designed and 130 asked, a room of 120 gives 120, and a room of 80 gives 100.
    box->resize(std::clamp(source.CaptionWidth(*box), designed, std::max(room, designed)), box->height());
  }
}

FontAnswers WorkOutFontAnswers(const QWidget& client) {
  FontAnswerSource source(nullptr);
  // The returned face is dropped; the call is made to record the family in the source.
  source.FieldFace();
  LayOutUnitLabels(source.Measurer());
  for (const QCheckBox* box : client.findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) {
    source.CaptionWidth(*box);
  }
  return source.Used();
}

void RefitWindowFonts(QWidget& client, const FontAnswers& answers) {
  FontAnswerSource source(&answers);
  const QFont face = source.FieldFace();
  for (QLineEdit* field : client.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
    field->setFont(face);
  }
  FitUnitLabels(client, source.Measurer());
  FitCheckBoxCaptions(client, source);
}

}  // namespace manovo2
