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

// The faces the fields may take in place of the window's, best first: the
// common Latin sans faces, then any other installed face, but no Japanese
// one. The window loads one Japanese face only (memory, start time); the
// fields show numbers, which every Latin face draws. The desktop's general
// face and fontconfig's other generic names are left out: under a Japanese
// locale fontconfig maps them to a Japanese face.
QStringList LatinCandidates() {
  const QStringList installed = QFontDatabase::families();
  QStringList candidates{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans")};
  candidates.append(installed);
  candidates.removeDuplicates();
  candidates.removeIf([&](const QString& family) {
    static const QStringList kGenericNames{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                                           QStringLiteral("Monospace")};
    return !installed.contains(family) || kGenericNames.contains(family) ||
           QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
  });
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
  const QFont window = WindowFont(pixels);
  if (MarkDifference(window) >= kDistinctMarks) return window;
  for (const QString& family : LatinCandidates()) {
    QFont font(family);
    font.setPixelSize(pixels);
    if (MarkDifference(font) >= kDistinctMarks) return font;
  }
  return window;
}

}  // namespace manovo2
