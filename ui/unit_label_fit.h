// Places the main window's unit labels for the font they really get (see
// unit_label_layout.h): positions, boxes and, for a row too wide for its
// column, a smaller pixel size. The fields keep their size and font.
#pragma once

class QWidget;

namespace manovo2 {

// `client` holds the unit labels of the control table, by their object names.
void FitUnitLabels(QWidget& client);

}  // namespace manovo2
