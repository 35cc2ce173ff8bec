#include "ui/check_box_caption.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <optional>

namespace manovo2 {
namespace {

// The face the box's font resolves to, without merging: nullopt when it
// lacks a character of `text` (then another face would draw that one).
std::optional<QFont> SingleFaceFor(const QFont& font, const QString& text) {
  const QString family = QFontInfo(font).family();
  QFont face = font;
  face.setFamilies({family});
  face.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
  if (QFontInfo(face).family() != family) return std::nullopt;
  const QFontMetrics metrics(face);
  for (const char32_t character : text.toUcs4()) {
    if (!metrics.inFontUcs4(character)) return std::nullopt;
  }
  return face;
}

// What QCheckBox::initStyleOption gives the style for its size.
QStyleOptionButton SizeOption(const QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  option.text = box.text();
  option.icon = box.icon();
  option.iconSize = box.iconSize();
  option.state |= box.isChecked() ? QStyle::State_On : QStyle::State_Off;
  return option;
}

}  // namespace

int CheckBoxWidthHint(const QCheckBox& box) {
  box.ensurePolished();
  const std::optional<QFont> face = SingleFaceFor(box.font(), box.text());
  if (!face) return box.sizeHint().width();
  const QStyleOptionButton option = SizeOption(box);
  QStyle* style = box.style();
  QSize text = style->itemTextRect(QFontMetrics(*face), QRect(), Qt::TextShowMnemonic, false, box.text()).size();
  if (!option.icon.isNull()) {
    text = QSize(text.width() + option.iconSize.width() + 4, std::max(text.height(), option.iconSize.height()));
  }
  return style->sizeFromContents(QStyle::CT_CheckBox, &option, text, &box).width();
}

}  // namespace manovo2
