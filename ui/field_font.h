// The pressure fields' font. The fields show numbers, where "." and ","
// must read apart; a face that draws them alike at the fields' size (Monapo
// at 12 px: both a dot with a tail) would make 1.0133 read as 1,0133. The
// fields keep the window's face where it draws the two marks apart, else
// take the desktop's general Latin face or a common Latin sans face, else
// any Latin face that does;
// the labels keep the window's face.
#pragma once

#include <QFont>

namespace manovo2 {

// How much "1.0133" and "1,0133" differ where the mark is, drawn in `font`:
// the summed difference of the two drawings' ink in the mark's columns, in
// whole pixels' worth.
double MarkDifference(const QFont& font);

// Marks that differ by less than this look alike.
inline constexpr double kDistinctMarks = 1.0;

// The fields' font at `pixels`: see above.
QFont FieldFont(int pixels);

}  // namespace manovo2
