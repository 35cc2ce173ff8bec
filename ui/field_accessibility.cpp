#include "ui/field_accessibility.h"

#include <QLabel>
#include <QLineEdit>

#include <array>
#include <initializer_list>
#include <string_view>

#include "core/units.h"
#include "ui/control_table.h"

namespace manovo2 {
namespace {

// The labels beside each field, by tag: one group per line of text, the
// pieces of a group side by side.
using LabelGroup = std::initializer_list<std::string_view>;
using FieldLabels = std::initializer_list<LabelGroup>;

const std::array<FieldLabels, kFieldCount> kFieldLabels = {{
    {{"Label1"}, {"Label27"}},            // 1 TorrA / mmHgA
    {{"Label2"}},                         // 2 hPaA
    {{"Label15"}},                        // 3 kPaA
    {{"Label16"}},                        // 4 MPaA
    {{"Label3"}},                         // 5 psiA
    {{"Label4", "Label11", "Label12"}},   // 6 mmH2OA
    {{"Label5"}},                         // 7 atmA
    {{"Label6"}, {"Label28"}},            // 8 TorrG / mmHgG
    {{"Label7"}},                         // 9 hPaG
    {{"Label17"}},                        // 10 kPaG
    {{"Label18"}},                        // 11 MPaG
    {{"Label8"}},                         // 12 psiG
    {{"Label9", "Label13", "Label14"}},   // 13 mmH2OG
    {{"Label10"}},                        // 14 atmG
    {{"Label19"}},                        // 15 PaA
    {{"Label20"}},                        // 16 PaG
    {{"Label21", "Label23", "Label22"}},  // 17 kg・cm-2A
    {{"Label24", "Label25", "Label26"}},  // 18 kg・cm-2G
}};

std::string_view LabelText(std::string_view name) {
  for (const ControlLayout& spec : kControlTable) {
    if (spec.name == name) return spec.text;
  }
  return {};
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
  for (const LabelGroup& group : kFieldLabels.at(static_cast<std::size_t>(tag - 1))) {
    if (!name.empty()) name += " / ";
    for (std::string_view piece : group) name += WithoutBrackets(LabelText(piece));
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
    const std::string_view firstPiece = *kFieldLabels.at(static_cast<std::size_t>(tag - 1)).begin()->begin();
    if (auto* label = client.findChild<QLabel*>(Text(firstPiece), Qt::FindDirectChildrenOnly)) label->setBuddy(field);
  }
}

}  // namespace manovo2
