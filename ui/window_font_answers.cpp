/*
 * Ties the window's font answers to the conditions they were worked out under and moves them to
 * and from a cache file. FontAnswersKey joins those conditions, with a hash over the installed
 * families, into one string. ReadKeptFontAnswers hands back answers only for that key, and
 * KeepFontAnswers puts a new set in the file's place for a later start.
 */
#include "ui/window_font_answers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QStyle>

#include <cstdint>

#include "core/stable_hash.h"
#include "desktop/version_info.h"
#include "platform/home_folder.h"
#include "settings/atomic_file.h"
#include "ui/qt_translations.h"

namespace manovo2 {
namespace {

// A change of any family name, or of their order, changes it.
std::uint64_t FamiliesFingerprint() {
  StableHash hash;
  for (const QString& family : QFontDatabase::families()) {
    for (const QChar unit : family) hash.Add(unit.unicode());
    // The line end closes each family, so the lists {AB, C} and {A, BC} feed the hash different
    // units.
    hash.Add(u'\n');
  }
  return hash.Value();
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
                          QStringLiteral("fonts ") + QString::fromStdString(SixteenHexDigits(FamiliesFingerprint()))};
  // Order and wording of the parts belong to the key: changing either makes answers kept earlier
  // count as none.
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
  // Only the answers are written, so they must already carry their key; FontAnswerSource does not
  // set it.
  return file_io::ReplaceFileAtomically(path, FormatFontAnswers(answers), std::nullopt);
}

std::string ProgramFontAnswersPath() { return FontAnswersPath(UsableXdgFolder("XDG_CACHE_HOME"), OwnHome()); }

}  // namespace manovo2
