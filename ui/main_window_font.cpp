#include "ui/main_window_font.h"

#include <QFontDatabase>

#include "ui/texts.h"

namespace manovo2 {
namespace {

QString DesignedFamily() { return QString::fromUtf8(texts::kWindowFontFamily); }

}  // namespace

QStringList WindowFontSubstitutes() {
  QStringList substitutes{QStringLiteral("Monapo"), QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
  // A font family made for several East Asian languages names its Japanese
  // cut "... JP" ("Noto Sans CJK JP"); the others ("... HK", "... SC") draw
  // some kanji in another country's form, so the Japanese cut comes first.
  const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
  for (const bool japaneseCut : {true, false}) {
    for (const QString& family : japanese) {
      if (family.endsWith(QStringLiteral(" JP")) == japaneseCut && !substitutes.contains(family)) {
        substitutes.append(family);
      }
    }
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
