#include "desktop/version_command.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "core/utf8.h"
#include "desktop/version_info.h"

namespace manovo2 {
namespace {

const VersionEntry kVersionTable[] = {
    {"FileVersion", MANOVO2_FILE_VERSION},
    {"ProductVersion", MANOVO2_FILE_VERSION},
    {"LegalCopyright", "The Manovo2 developers"},
    {"ProductName", "Manovo2"},
};

// True when `path` is `folder` or lies inside it, compared by whole names.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path inner = path.lexically_normal();
  const std::filesystem::path outer = folder.lexically_normal();
  auto innerPart = inner.begin();
  for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart) {
    if (outerPart->empty() && std::next(outerPart) == outer.end()) return true;  // a trailing "/"
    if (innerPart == inner.end() || *innerPart != *outerPart) return false;
  }
  return true;
}

}  // namespace

GuideLocations BuiltInGuideLocations() {
  return {MANOVO2_BUILD_DIR, MANOVO2_SOURCE_GUIDE, MANOVO2_DOC_DIR_FROM_BIN_DIR};
}

std::string GuidePathFor(std::string_view programDir, const GuideLocations& where) {
  const std::filesystem::path program(programDir);
  if (IsWithin(program, where.buildDir)) return std::string(where.sourceGuide);
  std::filesystem::path installed = program / where.docDirFromProgramDir / kGuideFileName;
  return installed.lexically_normal().string();
}

std::string ReadVersionStringFrom(const VersionEntry* begin, const VersionEntry* end, std::string_view key) {
  for (const VersionEntry* entry = begin; entry != end; ++entry) {
    if (entry->key == key) return std::string(TrimControlAndBlank(entry->value));
  }
  return {};
}

std::string ReadVersionString(std::string_view key) {
  return ReadVersionStringFrom(std::begin(kVersionTable), std::end(kVersionTable), key);
}

void ShowVersion(VersionCommandHost& host) {
  host.SetMainWindowTopmost(false);
  host.SetVersionBoxShowing(true);
  const std::string versionLine = std::string(kVersionLinePrefix) + ReadVersionString("FileVersion");
  host.ShowVersionDialog(versionLine, std::string(kBuildDateText));
  host.SetVersionBoxShowing(false);
  if (host.StayOnTopChecked()) host.SetMainWindowTopmost(true);
}

}  // namespace manovo2
