/*
 * Holds the main window's controls and menus as constant tables and answers questions about them.
 * Object names are not stored for the fields and their labels but composed from the field's unit
 * name and the control's part; ObjectName caches them by row, and TabOrderNames reads them from
 * there. Check boxes take their names from the option table, and a compile-time check keeps the
 * two tables in step.
 */
#include "ui/control_table.h"

#include <algorithm>

#include "core/options.h"
#include "core/units.h"
#include "desktop/lifecycle_texts.h"
#include "ui/texts.h"

namespace manovo2 {
namespace {

using enum ControlKind;
using namespace texts;
using enum UnitPart;

// The fixed name stays empty because ComposedName derives it from tag and part. A label is never a
// tab stop.
constexpr ControlLayout Label(int tag, UnitPart part, int left, int top, int width, int height, std::string_view text,
                              int fontPixels = kWindowFont) {
  return {"", kLabel, left, top, width, height, tag, part, kNoTabStop, text, fontPixels};
}

// Every field has the same size and initial text, so a row gives only its tag, place and tab
// position.
constexpr ControlLayout Edit(int tag, int left, int top, int tabOrder) {
  return {"", kEdit, left, top, 121, 20, tag, UnitPart::kField, tabOrder, kFieldInitialText, kWindowFont};
}

// A display box, named as the option table names it (like its key).
constexpr ControlLayout CheckBox(Option option, int left, int top, int width, int tabOrder, std::string_view caption) {
  return {ControlName(option), kCheckBox, left, top, width, 17, kNoTag, UnitPart::kNone, tabOrder, caption,
          kWindowFont};
}

}  // namespace

// The initializer must have exactly kControlCount rows. One too many does not compile, but one too
// few does: the last row is then all zeros, a nameless label whose tabOrder 0 is a real position,
// so TabOrderNames would overwrite its first name with "". The tab positions run down the left
// column of fields (0 to 8), down the right (9 to 17), then through the check boxes (18 to 20),
// although the rows are not in that order.
constexpr std::array<ControlLayout, kControlCount> kControlTable{{
    Label(1, kUnitLabel, 127, 2, 37, 12, kTorrA),
    Label(2, kUnitLabel, 127, 54, 35, 12, kHPaA),
    Label(5, kUnitLabel, 127, 120, 31, 12, kPsiA),
    Label(6, kUnitLabel, 127, 142, 30, 12, kMmHPrefix),
    Label(7, kUnitLabel, 127, 164, 35, 12, kAtmA),
    Label(8, kUnitLabel, 312, 2, 37, 12, kTorrG),
    Label(9, kUnitLabel, 312, 54, 35, 12, kHPaG),
    Label(12, kUnitLabel, 312, 120, 31, 12, kPsiG),
    Label(13, kUnitLabel, 312, 142, 30, 12, kMmHPrefix),
    Label(14, kUnitLabel, 312, 164, 35, 12, kAtmG),
    Label(6, kSubscript, 158, 144, 5, 10, kWaterSubscript, 10),
    Label(6, kSuffix, 163, 142, 20, 12, kWaterSuffixA),
    Label(13, kSubscript, 343, 144, 5, 10, kWaterSubscript, 10),
    Label(13, kSuffix, 348, 142, 20, 12, kWaterSuffixG),
    Label(3, kUnitLabel, 127, 76, 35, 12, kKPaA),
    Label(4, kUnitLabel, 127, 98, 38, 12, kMPaA),
    Label(10, kUnitLabel, 312, 76, 35, 12, kKPaG),
    Label(11, kUnitLabel, 312, 98, 38, 12, kMPaG),
    Label(15, kUnitLabel, 127, 32, 29, 12, kPaA),
    Label(16, kUnitLabel, 312, 32, 29, 12, kPaG),
    Label(17, kUnitLabel, 127, 186, 37, 12, kKgCmPrefix),
    Label(17, kSuffix, 169, 186, 12, 12, kKgCmSuffixA),
    Label(17, kExponent, 159, 179, 12, 11, kKgCmExponent, 11),
    Label(18, kUnitLabel, 312, 186, 37, 12, kKgCmPrefix),
    Label(18, kExponent, 343, 179, 12, 11, kKgCmExponent, 11),
    Label(18, kSuffix, 353, 186, 12, 12, kKgCmSuffixG),
    {"Rule", kRule, 6, 207, 361, 1, kNoTag, kNone, kNoTabStop, "", kWindowFont},
    Label(1, kSecondLine, 127, 14, 48, 12, kMmHgA),
    Label(8, kSecondLine, 312, 14, 48, 12, kMmHgG),
    Edit(1, 5, 4, 0),
    Edit(2, 5, 48, 2),
    Edit(5, 5, 114, 5),
    Edit(6, 5, 136, 6),
    Edit(7, 5, 158, 7),
    Edit(8, 189, 4, 9),
    Edit(9, 189, 48, 11),
    Edit(12, 189, 114, 14),
    Edit(13, 189, 136, 15),
    Edit(14, 189, 158, 16),
    Edit(3, 5, 70, 3),
    Edit(4, 5, 92, 4),
    Edit(10, 189, 70, 12),
    Edit(11, 189, 92, 13),
    Edit(15, 5, 26, 1),
    Edit(16, 189, 26, 10),
    Edit(17, 5, 180, 8),
    Edit(18, 189, 180, 17),
    CheckBox(Option::kShowExpFormat, 5, 213, 108, 18, kShowExpFormatCaption),
    CheckBox(Option::kShowExpPlusSign, 125, 213, 140, 19, kShowExpPlusSignCaption),
    CheckBox(Option::kShowExpZeroSuppress, 125, 233, 144, 20, kShowExpZeroSuppressCaption),
}};

namespace {

constexpr bool HasCheckBoxNamed(std::string_view name) {
  for (const ControlLayout& control : kControlTable) {
    if (control.kind == kCheckBox && control.fixedName == name) return true;
  }
  return false;
}

// Runs at compile time, which is why kControlTable is constexpr here. It goes from options to
// boxes: adding an option of kind kCheckBox without a CheckBox row stops the build.
constexpr bool EveryCheckBoxOptionHasItsBox() {
  for (const OptionRow& row : kOptionTable) {
    if (row.control == OptionControl::kCheckBox && !HasCheckBoxNamed(ControlName(row.option))) return false;
  }
  return true;
}
static_assert(EveryCheckBoxOptionHasItsBox(), "a check-box option of kOptionTable has no CheckBox row");

}  // namespace

namespace {

// Tags count from 1 and the table from 0. Tag 0 (kNoTag) would become a huge index, which at()
// rejects with an exception.
std::string UnitName(int tag) { return std::string(FieldTable.at(static_cast<std::size_t>(tag - 1)).name); }

// The unit label and the second line share the word "Label", so UnitLabelObjectName has to tell
// them apart by the unit name.
std::string_view PartWord(UnitPart part) {
  switch (part) {
    case kField: return "Field";
    case kUnitLabel:
    case kSecondLine: return "Label";
    case kSubscript: return "Subscript";
    case kExponent: return "Exponent";
    case kSuffix: return "Suffix";
    case kNone: break;
  }
  return "";
}

std::string ComposedName(const ControlLayout& control) {
  // Must come before the lookups by tag: a control of no field has tag 0, which UnitName cannot
  // look up.
  if (control.part == kNone) return std::string(control.fixedName);
  if (control.part == kField) return FieldObjectName(control.tag);
  return UnitLabelObjectName(control.tag, control.part);
}

}  // namespace

std::string FieldObjectName(int tag) { return UnitName(tag) + std::string(PartWord(kField)); }

std::string UnitLabelObjectName(int tag, UnitPart part) {
  // The torr fields' second line names the same unit as mmHg.
  if (part == kSecondLine) {
    // Under the plain rule both labels of tag 1 would be "TorrALabel"; this makes the second
    // "mmHgALabel", or "mmHgGLabel" for a field that is not absolute.
    const bool absolute = FieldTable.at(static_cast<std::size_t>(tag - 1)).kind == FieldKind::kAbsolute;
    return std::string(absolute ? "mmHgA" : "mmHgG") + std::string(PartWord(part));
  }
  return UnitName(tag) + std::string(PartWord(part));
}

std::string_view ObjectName(const ControlLayout& control) {
  // Built once, on the first call, and never changed, so the returned views stay valid.
  static const std::array<std::string, kControlCount> kNames = [] {
    std::array<std::string, kControlCount> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = ComposedName(kControlTable[i]);
    return names;
  }();
  // The row's index comes from its address, so `control` must refer to an element of kControlTable
  // itself. A copy, even with equal contents, has no meaningful index.
  const auto index = static_cast<std::size_t>(&control - kControlTable.data());
  return kNames.at(index);
}

std::vector<const ControlLayout*> UnitLabelsOf(int tag) {
  std::vector<const ControlLayout*> labels;
  for (const ControlLayout& control : kControlTable) {
    if (control.kind == kLabel && control.tag == tag) labels.push_back(&control);
  }
  // The table is in painting order, which differs from reading order: tag 17 lists its suffix
  // before its exponent. Sorting by UnitPart puts the exponent first. A tag without labels gives
  // an empty list.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const ControlLayout* a, const ControlLayout* b) { return a->part < b->part; });
  return labels;
}

// The 21 names are 18 fields and 3 check boxes, so positions must cover 0 to 20 once each. A
// repeated position would overwrite a name and leave another empty; one above 20 makes at() throw.
std::array<std::string_view, 21> TabOrderNames() {
  std::array<std::string_view, 21> names{};
  for (const ControlLayout& control : kControlTable) {
    if (control.tabOrder == kNoTabStop) continue;
    names.at(static_cast<std::size_t>(control.tabOrder)) = ObjectName(control);
  }
  return names;
}

namespace {

// Items refer to their parent by name, and each parent's row stands above its items. The rows
// named through ControlName share their names with the option table, so a renamed option carries
// over.
constexpr MenuItemLayout kMainMenu[] = {
    {"MenuFile", "", kMenuFile, false},
    {"MenuFileExit", "MenuFile", kExitCaptionDesigned, false},
    {"MenuEdit", "", kMenuEdit, false},
    {"MenuEditCopy", "MenuEdit", kMenuEditCopy, false},
    {"MenuEditPaste", "MenuEdit", kMenuEditPaste, false},
    {"MenuSetup", "", kMenuSetup, false},
    {"MenuSetupStayInTray", "MenuSetup", kMenuSetupStayInTray, true},
    {ControlName(Option::kStartInTray), "MenuSetup", kMenuSetupStayInTrayAtRun, true},
    {ControlName(Option::kStayOnTop), "MenuSetup", kMenuStayOnTop, true},
    {ControlName(Option::kSignificantFormat), "MenuSetup", kMenuSetupDisplayFormat, false},
    {"MenuAbout", "", kMenuAbout, false},
    {"MenuAboutVersion", "MenuAbout", kMenuAboutVersion, false},
};

constexpr MenuItemLayout kTrayMenu[] = {
    {"TrayOpen", "", kTrayOpen, false},
    {"TraySeparator", "", kSeparatorCaption, false},
    {"TrayCloseFolders", "", kTrayCloseFolders, false},
};

}  // namespace

// The spans point into constant arrays of static storage, so callers may keep them.
std::span<const MenuItemLayout> MainMenuTable() { return kMainMenu; }
std::span<const MenuItemLayout> TrayMenuTable() { return kTrayMenu; }

}  // namespace manovo2
