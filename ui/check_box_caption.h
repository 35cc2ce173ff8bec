// The width a check box asks for its caption, as QCheckBox::sizeHint gives
// it, without the font lookups that the hint makes before the window is
// shown: merging fonts, the hint asks fontconfig for the fallback faces of
// every script in the caption (a sort of all fonts for each), though the
// face in use holds every character. Measured in that face alone when it
// does; otherwise the box's own hint.
#pragma once

class QCheckBox;

namespace manovo2 {

int CheckBoxWidthHint(const QCheckBox& box);

}  // namespace manovo2
