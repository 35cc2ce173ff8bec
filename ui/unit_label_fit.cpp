#include "ui/unit_label_fit.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "ui/main_window_font.h"
#include "ui/qt_text.h"
#include "ui/unit_label_layout.h"

namespace manovo2 {
namespace {

// Rounded up without std::ceil, which code built for size calls in libm.
int WholePixels(qreal length) { const int whole = static_cast<int>(length); return whole + (whole < length ? 1 : 0); }

void Apply(const PlacedLabel& placed, QLabel& label) {
  label.setFont(WindowFont(placed.pixels));
  // The text's line sits at the top left of the margins; the margins make
  // room for ink that sticks out of the line, so the box cuts none of it.
  label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label.setContentsMargins(placed.text.left - placed.box.left, placed.text.top - placed.box.top,
                           placed.box.Right() - placed.text.Right(), placed.box.Bottom() - placed.text.Bottom());
  label.setGeometry(placed.box.left, placed.box.top, placed.box.width, placed.box.height);
}

}  // namespace

TextMeasure MeasureInWindowFont(std::string_view text, int pixels) {
  const QFont font = WindowFont(pixels);
  const QString string = QtText(text);
  // The line is laid out in fractions of a pixel; a box cut to the rounded
  // advance would clip the last glyph's final column.
  const QFontMetricsF line(font);
  // The ink as the glyphs paint it, not the font's line box.
  const QRect ink = QFontMetrics(font).tightBoundingRect(string);
  return {WholePixels(line.horizontalAdvance(string)),
          WholePixels(line.ascent()),
          WholePixels(line.descent()),
          ink.left(),
          ink.top(),
          ink.right() + 1,
          ink.bottom() + 1};
}

void FitUnitLabels(QWidget& client) {
  // Each text is measured at a few sizes only; the layout asks again and again.
  std::map<std::pair<std::string_view, int>, TextMeasure> measured;
  const MeasureText measure = [&measured](std::string_view text, int pixels) {
    const auto key = std::make_pair(text, pixels);
    auto found = measured.find(key);
    if (found == measured.end()) found = measured.emplace(key, MeasureInWindowFont(text, pixels)).first;
    return found->second;
  };
  FitUnitLabels(client, measure);
}

void FitUnitLabels(QWidget& client, const MeasureText& measure) {
  for (const PlacedLabel& placed : LayOutUnitLabels(measure)) {
    if (auto* label = client.findChild<QLabel*>(QtText(placed.name), Qt::FindDirectChildrenOnly)) Apply(placed, *label);
  }
}

}  // namespace manovo2
