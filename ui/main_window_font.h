// The window's font. The designed face is rarely installed on Linux, so
// its name is mapped to the closest Japanese faces that are: Monapo (very
// nearly the same widths), then IPA P Gothic, then any Japanese font, the
// Japanese cuts of pan-CJK families first.
#pragma once

#include <QFont>
#include <QStringList>

namespace manovo2 {

// The faces tried in place of the designed one, best first, as far as
// they are installed; the fixed preferences lead even when missing.
QStringList WindowFontSubstitutes();

// Registers the substitutes for the designed face; repeated calls add
// nothing.
void InstallWindowFontSubstitutes();

// The designed face at a character height of `pixels`.
QFont WindowFont(int pixels);

}  // namespace manovo2
