// The program's options, one row each: the settings key, its kind and
// default, the control that shows it and what follows a change. Loading at
// the window's creation walks the rows in their order; the controls, the
// settings store and the parts that follow a change know an option by its
// enumerator, never by a string.
//
// To add an option: an enumerator, its row in kOptionTable at its place in
// the read order, and its control (for a box: a CheckBox row in the
// window's control table, with its caption). A check-box option is then
// loaded at start, shown, written at each change and followed (a re-format
// of the fields) with no more code; a box missing from the control table
// fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace manovo2 {

enum class Option : std::uint8_t {
  kAvoidMaximized,
  kSignificantFormat,
  kExponentFormat,
  kStartInTray,  // start hidden, in tray mode (tray mode itself is not stored)
  kStayOnTop,
  kShowExpFormat,
  kShowExpPlusSign,
  kShowExpZeroSuppress,
  kLeft,
  kTop,
};

// How a value is read from the file and written back.
enum class OptionKind : std::uint8_t {
  kByte,     // only the low 8 bits count; written back as 0..255
  kFlag,     // on when the low 8 bits are not zero; written as 0 or 1
  kInteger,  // taken as it is, negative values included
  kText,     // a string, written verbatim
};

// What shows the option to the user and lets it change.
enum class OptionControl : std::uint8_t {
  kNone,           // kept by the window itself
  kCheckBox,       // a display check box, whose object name is the key
  kMenuItem,       // a check-marked menu item, named in the row
  kFormatDialog,   // the display-format dialog, opened by the item named in the row
};

// What a change sets going besides its write.
enum class AfterChange : std::uint8_t {
  kNothing,
  kReformatFields,    // every field is written again from its stored value
  kTopmost,           // the window goes above the others or back among them
  kTrayAtNextStart,   // the next start goes into the tray or not; this run stays
};

struct OptionRow {
  Option option;
  // Spelled as earlier versions wrote it: a renamed key would lose the
  // user's setting.
  std::string_view key;
  OptionKind kind;
  int defaultNumber;             // the number kinds
  std::string_view defaultText;  // kText
  OptionControl control;
  std::string_view controlName;  // a menu item's object name; "" otherwise
  AfterChange follows;
};

// The one section of the settings file.
inline constexpr std::string_view kSettingsSection = "Setup";

// In the order the window reads them at its creation: the formats come
// before the boxes, since a box that changes re-formats every field with
// them.
inline constexpr auto kOptionTable = std::to_array<OptionRow>({
    {Option::kAvoidMaximized, "AvoidMaximizedFromShortCut", OptionKind::kByte, 1, "", OptionControl::kNone, "",
     AfterChange::kNothing},
    {Option::kSignificantFormat, "significantdigits_str", OptionKind::kText, 0, "%-4.5g", OptionControl::kFormatDialog,
     "MenuSetupDisplayFormat", AfterChange::kReformatFields},
    {Option::kExponentFormat, "exponentdigits_str", OptionKind::kText, 0, "%3.3e", OptionControl::kFormatDialog,
     "MenuSetupDisplayFormat", AfterChange::kReformatFields},
    {Option::kStartInTray, "StayInTrayAtRun", OptionKind::kFlag, 1, "", OptionControl::kMenuItem,
     "MenuSetupStayInTrayAtRun", AfterChange::kTrayAtNextStart},
    {Option::kStayOnTop, "StayOnTop", OptionKind::kFlag, 0, "", OptionControl::kMenuItem, "MenuStayOnTop",
     AfterChange::kTopmost},
    {Option::kShowExpFormat, "ShowExpFormat", OptionKind::kFlag, 0, "", OptionControl::kCheckBox, "",
     AfterChange::kReformatFields},
    {Option::kShowExpPlusSign, "ShowExpPlusSign", OptionKind::kFlag, 0, "", OptionControl::kCheckBox, "",
     AfterChange::kReformatFields},
    {Option::kShowExpZeroSuppress, "ShowExpZeroSuppress", OptionKind::kFlag, 0, "", OptionControl::kCheckBox, "",
     AfterChange::kReformatFields},
    {Option::kLeft, "Left", OptionKind::kInteger, 16, "", OptionControl::kNone, "", AfterChange::kNothing},
    {Option::kTop, "Top", OptionKind::kInteger, 16, "", OptionControl::kNone, "", AfterChange::kNothing},
});

inline constexpr std::size_t kOptionCount = kOptionTable.size();

constexpr std::size_t IndexOf(Option option) { return static_cast<std::size_t>(option); }

// The row of `option`: the rows stand in the enumerators' order.
constexpr const OptionRow& RowOf(Option option) { return kOptionTable[IndexOf(option)]; }

constexpr bool RowsInEnumeratorOrder() {
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    if (IndexOf(kOptionTable[i].option) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumeratorOrder(), "kOptionTable has one row per Option, in the enumerators' order");

// The object name of the control that shows `option`: a box is named like
// its key; "" for an option the window keeps itself.
constexpr std::string_view ControlName(Option option) {
  const OptionRow& row = RowOf(option);
  return row.control == OptionControl::kCheckBox ? row.key : row.controlName;
}

// Written when the window really closes, in this order; the other options
// are written at each change.
inline constexpr std::array kCloseTimeOptions{Option::kAvoidMaximized, Option::kTop, Option::kLeft,
                                              Option::kSignificantFormat, Option::kExponentFormat};

// The low 8 bits of a value read from the file: 257 -> 1, -1 -> 255.
constexpr std::uint8_t SettingByte(int value) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu);
}

// A flag is on when the low 8 bits are not zero: 1 -> on, 257 -> on,
// 256 -> off, -256 -> off.
constexpr bool SettingFlag(int value) { return SettingByte(value) != 0; }

// One option's new value: `number` for the number kinds, `text` for kText.
struct OptionChange {
  constexpr OptionChange(Option changed, int newNumber) : option(changed), number(newNumber) {}
  constexpr OptionChange(Option changed, std::string_view newText) : option(changed), text(newText) {}

  Option option;
  int number = 0;
  std::string_view text;
};

// Told of every change of an option, after its write.
class OptionListener {
 public:
  virtual ~OptionListener() = default;
  // Changes made together (the two formats of the display-format dialog)
  // come in one call.
  virtual void OptionsChanged(std::span<const OptionChange> changes) = 0;
};

}  // namespace manovo2
