// What assistive technology hears for the eighteen fields: through Qt's
// accessibility interface, as a screen reader would ask.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <string>

#include "tests/ui/window_test_support.h"
#include "ui/field_accessibility.h"

namespace manovo2 {
namespace {

using testing_support::ShownWindowTest;

struct NamedField {
  int tag;
  const char* name;
  const char* buddy;  // the label whose buddy the field is
};

const NamedField kNamedFields[] = {
    {1, "TorrA / mmHgA 絶対圧", "TorrALabel"},
    {8, "TorrG / mmHgG ゲージ圧", "TorrGLabel"},
    {15, "PaA 絶対圧", "PaALabel"},
    {16, "PaG ゲージ圧", "PaGLabel"},
    {2, "hPaA 絶対圧", "hPaALabel"},
    {9, "hPaG ゲージ圧", "hPaGLabel"},
    {3, "kPaA 絶対圧", "kPaALabel"},
    {10, "kPaG ゲージ圧", "kPaGLabel"},
    {4, "MPaA 絶対圧", "MPaALabel"},
    {11, "MPaG ゲージ圧", "MPaGLabel"},
    {5, "psiA 絶対圧", "psiALabel"},
    {12, "psiG ゲージ圧", "psiGLabel"},
    {6, "mmH2OA 絶対圧", "mmH2OALabel"},
    {13, "mmH2OG ゲージ圧", "mmH2OGLabel"},
    {7, "atmA 絶対圧", "atmALabel"},
    {14, "atmG ゲージ圧", "atmGLabel"},
    {17, "kg・cm-2A 絶対圧", "kgcm2ALabel"},
    {18, "kg・cm-2G ゲージ圧", "kgcm2GLabel"},
};

class FieldAccessibilityTest : public ShownWindowTest {};

TEST_F(FieldAccessibilityTest, EveryFieldIsNamedByItsWholeUnitLabelAndKind) {
  for (const NamedField& expected : kNamedFields) {
    SCOPED_TRACE(expected.tag);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&Edit(expected.tag));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), expected.name);
    EXPECT_EQ(FieldAccessibleName(expected.tag), expected.name);

    auto* label = Window().findChild<QLabel*>(QString::fromUtf8(expected.buddy));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), &Edit(expected.tag));
    // The buddy shows as the field's "labelled by" relation.
    bool labelled = false;
    for (const auto& [other, relation] : field->relations(QAccessible::Label)) {
      labelled = labelled || other->object() == label;
    }
    EXPECT_TRUE(labelled);
  }
}

}  // namespace
}  // namespace manovo2
