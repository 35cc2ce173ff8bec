// The main window's controls and menus as data: one loop builds the window
// from these tables, so names, positions, tags and the tab order are read
// in one place instead of fifty copies of the same lines.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace manovo2 {

// The client area below the menu bar, in pixels.
inline constexpr int kClientWidth = 374;
inline constexpr int kClientHeight = 256;
// Character height of the window's font; every control uses it unless its
// row gives another.
inline constexpr int kWindowFontPixels = 12;

enum class ControlKind { kLabel, kRule, kEdit, kCheckBox };

inline constexpr int kNoTag = 0;
inline constexpr int kNoTabStop = -1;
inline constexpr int kWindowFont = 0;

// What a control shows of its pressure field, in reading order: the unit
// label's first piece, then the pieces raised or lowered and the rest of
// the line, then a second line under it. The object name is made from the
// field's unit name and this part ("TorrAField", "mmH2OASubscript").
enum class UnitPart { kNone, kField, kUnitLabel, kSubscript, kExponent, kSuffix, kSecondLine };

struct ControlLayout {
  std::string_view fixedName;  // the objectName of a control of no field, else ""
  ControlKind kind;
  int left;
  int top;
  // Labels are sized to their text in the font actually used; these are the
  // sizes in the designed font and only the left and top edges are kept.
  int width;
  int height;
  int tag;                // the pressure field 1..18 it belongs to, else kNoTag
  UnitPart part;          // kNone for a control of no field
  int tabOrder;           // position in the Tab chain, or kNoTabStop
  std::string_view text;  // caption or initial text
  int fontPixels;         // character height, or kWindowFont
};

inline constexpr int kControlCount = 50;

// In creation order: a later label paints over an earlier one where they
// overlap (the raised "-2" overlaps its neighbours by a few pixels).
extern const std::array<ControlLayout, kControlCount> kControlTable;

// "TorrAField": the object name of the field of `tag` 1..18.
std::string FieldObjectName(int tag);
// "TorrALabel", "mmH2OASubscript", "kgcm2GExponent", "kgcm2ASuffix"; the
// torr fields' second line shows the same unit as mmHg: "mmHgALabel".
std::string UnitLabelObjectName(int tag, UnitPart part);
// The object name of `control`, a row of kControlTable; the text lives as
// long as the program.
std::string_view ObjectName(const ControlLayout& control);

// The unit labels of the field of `tag`, in reading order (see UnitPart):
// {[mmH, 2, OA]} for 6, {[TorrA], [mmHgA]} for 1.
std::vector<const ControlLayout*> UnitLabelsOf(int tag);

// The focusable controls' names in Tab order; after the last the focus
// wraps to the first.
std::array<std::string_view, 21> TabOrderNames();

// One menu item. A parent of "" puts an entry on the menu bar (or, in the
// tray table, makes the item a top-level item of the popup); a caption of
// "-" is a separator line.
struct MenuItemLayout {
  std::string_view name;
  std::string_view parent;
  std::string_view caption;
  bool showsCheckMark;  // a handler sets the mark; the item never toggles it
};

inline constexpr std::string_view kSeparatorCaption = "-";

// Menu bar entries and their items, each followed by its items, top to
// bottom.
std::span<const MenuItemLayout> MainMenuTable();
std::span<const MenuItemLayout> TrayMenuTable();

}  // namespace manovo2
