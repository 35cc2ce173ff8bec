#include "ui/window_font_answers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QStyle>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "desktop/version_info.h"
#include "platform/home_folder.h"
#include "settings/atomic_file.h"
#include "ui/qt_translations.h"

namespace manovo2 {
namespace {

// FNV-1a: a change of any family name, or of their order, changes it.
std::uint64_t FamiliesFingerprint() {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const QString& family : QFontDatabase::families()) {
    for (const QChar unit : family) hash = (hash ^ unit.unicode()) * 1099511628211ULL;
    hash = (hash ^ u'\n') * 1099511628211ULL;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string FontAnswersKey(const QString& uiLanguage) {
  const QStyle* style = QApplication::style();
  const QStringList parts{QStringLiteral("manovo2 " MANOVO2_FILE_VERSION),
                          QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
                          QGuiApplication::platformName(),
                          style != nullptr ? style->name() : QString(),
                          QStringLiteral("dpr ") + QString::number(qApp->devicePixelRatio()),
                          uiLanguage,
                          QLocale::system().name(),
                          QStringLiteral("fonts ") + QString::fromStdString(Hex(FamiliesFingerprint()))};
  return parts.join(u'|').toStdString();
}

std::string FontAnswersKey() { return FontAnswersKey(QtFirstUiLanguage()); }

std::optional<FontAnswers> ReadKeptFontAnswers(const std::string& path, const std::string& key) {
  if (path.empty()) return std::nullopt;
  const file_io::FileContents file = file_io::ReadRegularFile(path, kMaxFontAnswersBytes);
  if (file.outcome != file_io::ReadOutcome::kRead) return std::nullopt;
  return ParseFontAnswers(file.bytes, key);
}

bool KeepFontAnswers(const std::string& path, const FontAnswers& answers) {
  if (path.empty()) return false;
  return file_io::ReplaceFileAtomically(path, FormatFontAnswers(answers), std::nullopt);
}

std::string ProgramFontAnswersPath() {
  const char* xdgCacheHome = std::getenv("XDG_CACHE_HOME");
  // As with the settings: never make another user's folders.
  const std::string_view usableCacheHome =
      xdgCacheHome != nullptr && MayMakeFolder(xdgCacheHome, getuid()) ? xdgCacheHome : "";
  return FontAnswersPath(usableCacheHome, OwnHome());
}

}  // namespace manovo2
