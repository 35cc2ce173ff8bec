#include "ui/field_accessibility.h"

#include <QLabel>
#include <QLineEdit>

#include <string_view>

#include "core/units.h"
#include "ui/control_table.h"
#include "ui/qt_text.h"

namespace manovo2 {
namespace {

std::string WithoutBrackets(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != '[' && c != ']') kept += c;
  }
  return kept;
}

}  // namespace

std::string FieldAccessibleName(int tag) {
  std::string name;
  for (const ControlLayout* label : UnitLabelsOf(tag)) {
    // The second line reads as another name of the same unit.
    if (label->part == UnitPart::kSecondLine) name += " / ";
    name += WithoutBrackets(label->text);
  }
  name += ' ';
  name += FieldTable.at(static_cast<std::size_t>(tag - 1)).kind == FieldKind::kAbsolute ? kAbsoluteWord : kGaugeWord;
  return name;
}

void NameFieldsForAccessibility(QWidget& client) {
  for (QLineEdit* field : client.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    const int tag = field->property("tag").toInt();
    if (tag < 1 || tag > kFieldCount) continue;
    field->setAccessibleName(QString::fromStdString(FieldAccessibleName(tag)));
    const std::string_view firstPiece = ObjectName(*UnitLabelsOf(tag).front());
    if (auto* label = client.findChild<QLabel*>(QtText(firstPiece), Qt::FindDirectChildrenOnly)) label->setBuddy(field);
  }
}

}  // namespace manovo2
