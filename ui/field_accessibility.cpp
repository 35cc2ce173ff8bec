#include "ui/field_accessibility.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/units.h"
#include "ui/control_table.h"

namespace manovo2 {
namespace {

// The unit labels of the field of `tag`, in reading order (see UnitPart).
std::vector<const ControlLayout*> UnitLabels(int tag) {
  std::vector<const ControlLayout*> labels;
  for (const ControlLayout& control : kControlTable) {
    if (control.kind == ControlKind::kLabel && control.tag == tag) labels.push_back(&control);
  }
  std::stable_sort(labels.begin(), labels.end(),
                   [](const ControlLayout* a, const ControlLayout* b) { return a->part < b->part; });
  return labels;
}

std::string WithoutBrackets(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != '[' && c != ']') kept += c;
  }
  return kept;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

std::string FieldAccessibleName(int tag) {
  std::string name;
  for (const ControlLayout* label : UnitLabels(tag)) {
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
    const std::string_view firstPiece = ObjectName(*UnitLabels(tag).front());
    if (auto* label = client.findChild<QLabel*>(Text(firstPiece), Qt::FindDirectChildrenOnly)) label->setBuddy(field);
  }
}

}  // namespace manovo2
