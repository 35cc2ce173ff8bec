// Places the main window's unit labels for the font they really get (see
// unit_label_layout.h): positions, boxes and, for a row too wide for its
// column, a smaller pixel size. The fields keep their size and font.
#pragma once

#include <string_view>

#include "ui/unit_label_layout.h"

class QWidget;

namespace manovo2 {

// `client` holds the unit labels of the control table, by their object names.
void FitUnitLabels(QWidget& client);
// The same with the measures `measure` gives, which may be kept ones.
void FitUnitLabels(QWidget& client, const MeasureText& measure);

// `text` measured in the window's face at `pixels`.
TextMeasure MeasureInWindowFont(std::string_view text, int pixels);

}  // namespace manovo2
