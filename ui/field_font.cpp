#include "ui/field_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "ui/main_window_font.h"

namespace manovo2 {
namespace {

constexpr int kMargin = 2;

QImage Drawn(const QFont& font, const QString& text, QSize size, int baseline) {
  QImage image(size, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(kMargin, baseline, text);
  return image;
}

// The families the fields may take, best first, as installed: the window's
// faces, the desktop's general face, then any other. Under a Japanese
// locale the general face may well be the one Japanese face there is.
QStringList Candidates() {
  QStringList candidates;
  for (const QString& family : WindowFontSubstitutes())
    if (QFontDatabase::hasFamily(family)) candidates.append(family);
  candidates.append(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  for (const QString& family : QFontDatabase::families())
    if (!candidates.contains(family)) candidates.append(family);
  return candidates;
}

}  // namespace

double MarkDifference(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString period = QStringLiteral("1.0133");
  const QString comma = QStringLiteral("1,0133");
  const QSize size(metrics.horizontalAdvance(period) + metrics.horizontalAdvance(comma) + 2 * kMargin,
                   metrics.height() + 2 * kMargin);
  const int baseline = kMargin + metrics.ascent();
  const QImage a = Drawn(font, period, size, baseline);
  const QImage b = Drawn(font, comma, size, baseline);
  // The mark's columns: from the end of "1" to the wider of "1." and "1,",
  // a pixel either side for ink that overhangs.
  const int first = std::max(0, kMargin + metrics.horizontalAdvance(QStringLiteral("1")) - 1);
  const int last = std::min(size.width() - 1, kMargin + std::max(metrics.horizontalAdvance(QStringLiteral("1.")),
                                                                 metrics.horizontalAdvance(QStringLiteral("1,"))));
  long difference = 0;
  for (int y = 0; y < size.height(); ++y) {
    const uchar* rowA = a.constScanLine(y);
    const uchar* rowB = b.constScanLine(y);
    for (int x = first; x <= last; ++x) difference += std::abs(int(rowA[x]) - int(rowB[x]));
  }
  return static_cast<double>(difference) / 255.0;
}

QFont FieldFont(int pixels) {
  for (const QString& family : Candidates()) {
    QFont font(family);
    font.setPixelSize(pixels);
    if (MarkDifference(font) >= kDistinctMarks) return font;
  }
  return WindowFont(pixels);
}

}  // namespace manovo2
