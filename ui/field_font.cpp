#include "ui/field_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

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

// Whether the fields may take `family` in place of the window's face: an
// installed face that is not Japanese (the window loads one Japanese face
// only: memory, start time; the fields show numbers, which every Latin face
// draws) and none of fontconfig's generic names, which under a Japanese
// locale it maps to a Japanese face.
bool StandsInForTheWindowFace(const QString& family, const QStringList& installed) {
  static const QStringList kGenericNames{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                                         QStringLiteral("Monospace")};
  return installed.contains(family) && !kGenericNames.contains(family) &&
         !QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
}

// The first face, the common Latin sans faces first, then any installed one,
// that draws the marks apart at `pixels`. Each is looked at only when the
// ones before it failed: the first nearly always serves.
std::optional<QFont> LatinFaceWithDistinctMarks(int pixels) {
  const QStringList installed = QFontDatabase::families();
  QStringList candidates{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Liberation Sans")};
  candidates.append(installed);
  candidates.removeDuplicates();
  for (const QString& family : candidates) {
    if (!StandsInForTheWindowFace(family, installed)) continue;
    QFont font(family);
    font.setPixelSize(pixels);
    if (MarkDifference(font) >= kDistinctMarks) return font;
  }
  return std::nullopt;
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
  // Chosen once per size: the window and each dialog ask, and the answer
  // takes drawing the marks in one face or more.
  static std::map<int, QFont> chosen;
  if (const auto known = chosen.find(pixels); known != chosen.end()) return known->second;
  const QFont window = WindowFont(pixels);
  const QFont font =
      MarkDifference(window) >= kDistinctMarks ? window : LatinFaceWithDistinctMarks(pixels).value_or(window);
  chosen.emplace(pixels, font);
  return font;
}

}  // namespace manovo2
