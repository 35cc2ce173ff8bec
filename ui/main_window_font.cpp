#include "ui/main_window_font.h"

#include <QFontDatabase>

#include "ui/texts.h"

namespace manovo2 {
namespace {

QString DesignedFamily() { return QString::fromUtf8(texts::kWindowFontFamily); }

}  // namespace

QStringList WindowFontSubstitutes() {
  QStringList substitutes{QStringLiteral("Monapo"), QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    if (!substitutes.contains(family)) substitutes.append(family);
  }
  return substitutes;
}

void InstallWindowFontSubstitutes() {
  if (!QFont::substitutes(DesignedFamily()).isEmpty()) return;
  QFont::insertSubstitutions(DesignedFamily(), WindowFontSubstitutes());
}

QFont WindowFont(int pixels) {
  QFont font(DesignedFamily());
  font.setPixelSize(pixels);
  return font;
}

}  // namespace manovo2
