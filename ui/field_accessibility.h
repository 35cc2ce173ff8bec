// What a screen reader says for the eighteen fields. The unit labels are
// separate pieces on screen ("[mmH", a subscript "2", "OA]"), so a reader
// walking the widgets would hear fragments; each field instead carries its
// label read as one text and whether it is absolute or gauge, and the first
// piece of its label is its buddy.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace manovo2 {

inline constexpr std::string_view kAbsoluteWord = "絶対圧";
inline constexpr std::string_view kGaugeWord = "ゲージ圧";

// The accessible name of the field of `tag` (1..18): the pieces of its unit
// label joined without brackets, a second label after " / ", then the kind.
//   1  -> "TorrA / mmHgA 絶対圧"
//   13 -> "mmH2OG ゲージ圧"
//   17 -> "kg・cm-2A 絶対圧"
std::string FieldAccessibleName(int tag);

// Sets the accessible name of every field among `client`'s children and
// makes the first piece of its unit label the field's buddy.
void NameFieldsForAccessibility(QWidget& client);

}  // namespace manovo2
