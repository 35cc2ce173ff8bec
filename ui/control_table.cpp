#include "ui/control_table.h"

#include "ui/texts.h"

namespace manovo2 {
namespace {

using enum ControlKind;
using namespace texts;

constexpr ControlLayout Label(std::string_view name, int left, int top, int width, int height, std::string_view text,
                              int fontPixels = kWindowFont) {
  return {name, kLabel, left, top, width, height, kNoTag, kNoTabStop, text, fontPixels};
}

constexpr ControlLayout Edit(std::string_view name, int left, int top, int tag, int tabOrder) {
  return {name, kEdit, left, top, 121, 20, tag, tabOrder, kFieldInitialText, kWindowFont};
}

constexpr ControlLayout CheckBox(std::string_view name, int left, int top, int width, int tabOrder,
                                 std::string_view caption) {
  return {name, kCheckBox, left, top, width, 17, kNoTag, tabOrder, caption, kWindowFont};
}

}  // namespace

const std::array<ControlLayout, kControlCount> kControlTable{{
    Label("Label1", 127, 2, 37, 12, kTorrA),
    Label("Label2", 127, 54, 35, 12, kHPaA),
    Label("Label3", 127, 120, 31, 12, kPsiA),
    Label("Label4", 127, 142, 30, 12, kMmHPrefix),
    Label("Label5", 127, 164, 35, 12, kAtmA),
    Label("Label6", 312, 2, 37, 12, kTorrG),
    Label("Label7", 312, 54, 35, 12, kHPaG),
    Label("Label8", 312, 120, 31, 12, kPsiG),
    Label("Label9", 312, 142, 30, 12, kMmHPrefix),
    Label("Label10", 312, 164, 35, 12, kAtmG),
    Label("Label11", 158, 144, 5, 10, kWaterSubscript, 10),
    Label("Label12", 163, 142, 20, 12, kWaterSuffixA),
    Label("Label13", 343, 144, 5, 10, kWaterSubscript, 10),
    Label("Label14", 348, 142, 20, 12, kWaterSuffixG),
    Label("Label15", 127, 76, 35, 12, kKPaA),
    Label("Label16", 127, 98, 38, 12, kMPaA),
    Label("Label17", 312, 76, 35, 12, kKPaG),
    Label("Label18", 312, 98, 38, 12, kMPaG),
    Label("Label19", 127, 32, 29, 12, kPaA),
    Label("Label20", 312, 32, 29, 12, kPaG),
    Label("Label21", 127, 186, 37, 12, kKgCmPrefix),
    Label("Label22", 169, 186, 12, 12, kKgCmSuffixA),
    Label("Label23", 159, 179, 12, 11, kKgCmExponent, 11),
    Label("Label24", 312, 186, 37, 12, kKgCmPrefix),
    Label("Label25", 343, 179, 12, 11, kKgCmExponent, 11),
    Label("Label26", 353, 186, 12, 12, kKgCmSuffixG),
    {"Shape1", kRule, 6, 207, 361, 1, kNoTag, kNoTabStop, "", kWindowFont},
    Label("Label27", 127, 14, 48, 12, kMmHgA),
    Label("Label28", 312, 14, 48, 12, kMmHgG),
    Edit("Edit1", 5, 4, 1, 0),
    Edit("Edit2", 5, 48, 2, 2),
    Edit("Edit5", 5, 114, 5, 5),
    Edit("Edit6", 5, 136, 6, 6),
    Edit("Edit7", 5, 158, 7, 7),
    Edit("Edit8", 189, 4, 8, 9),
    Edit("Edit9", 189, 48, 9, 11),
    Edit("Edit12", 189, 114, 12, 14),
    Edit("Edit13", 189, 136, 13, 15),
    Edit("Edit14", 189, 158, 14, 16),
    Edit("Edit3", 5, 70, 3, 3),
    Edit("Edit4", 5, 92, 4, 4),
    Edit("Edit10", 189, 70, 10, 12),
    Edit("Edit11", 189, 92, 11, 13),
    Edit("Edit15", 5, 26, 15, 1),
    Edit("Edit16", 189, 26, 16, 10),
    Edit("Edit17", 5, 180, 17, 8),
    Edit("Edit18", 189, 180, 18, 17),
    CheckBox("ShowExpFormat", 5, 213, 108, 18, kShowExpFormatCaption),
    CheckBox("ShowExpPlusSign", 125, 213, 140, 19, kShowExpPlusSignCaption),
    CheckBox("ShowExpZeroSuppress", 125, 233, 144, 20, kShowExpZeroSuppressCaption),
}};

std::array<std::string_view, 21> TabOrderNames() {
  std::array<std::string_view, 21> names{};
  for (const ControlLayout& control : kControlTable) {
    if (control.tabOrder == kNoTabStop) continue;
    names.at(static_cast<std::size_t>(control.tabOrder)) = control.name;
  }
  return names;
}

namespace {

constexpr MenuItemLayout kMainMenu[] = {
    {"MenuFile", "", kMenuFile, false},
    {"MenuFileExit", "MenuFile", kMenuFileExit, false},
    {"MenuEdit", "", kMenuEdit, false},
    {"MenuEditCopy", "MenuEdit", kMenuEditCopy, false},
    {"MenuEditPaste", "MenuEdit", kMenuEditPaste, false},
    {"MenuSetup", "", kMenuSetup, false},
    {"MenuSetupStayInTray", "MenuSetup", kMenuSetupStayInTray, true},
    {"MenuSetupStayInTrayAtRun", "MenuSetup", kMenuSetupStayInTrayAtRun, true},
    {"MenuStayOnTop", "MenuSetup", kMenuStayOnTop, true},
    {"MenuAbout", "", kMenuAbout, false},
    {"MenuAboutVersion", "MenuAbout", kMenuAboutVersion, false},
};

// Object names keep the old spelling this round, since tests look the
// controls up by them: PupMenuOpen opens, N1 is the separator, C1 closes
// the folder windows.
constexpr MenuItemLayout kTrayMenu[] = {
    {"PupMenuOpen", "", kPupMenuOpen, false},
    {"N1", "", kSeparatorCaption, false},
    {"C1", "", kC1, false},
};

}  // namespace

std::span<const MenuItemLayout> MainMenuTable() { return kMainMenu; }
std::span<const MenuItemLayout> TrayMenuTable() { return kTrayMenu; }

}  // namespace manovo2
