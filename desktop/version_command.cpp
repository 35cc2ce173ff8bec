#include "desktop/version_command.h"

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

}  // namespace

std::string ReadVersionStringFrom(const VersionEntry* begin, const VersionEntry* end, std::string_view key) {
  for (const VersionEntry* entry = begin; entry != end; ++entry) {
    if (entry->key == key) return std::string(TrimControlAndBlank(entry->value));
  }
  return {};
}

std::string ReadVersionString(std::string_view key) {
  return ReadVersionStringFrom(std::begin(kVersionTable), std::end(kVersionTable), key);
}

void MenuAboutVersionClick(VersionCommandHost& host) {
  host.SetMainWindowTopmost(false);
  host.SetVersionBoxShowing(true);
  const std::string versionLine = std::string(kVersionLinePrefix) + ReadVersionString("FileVersion");
  host.ShowVersionDialog(versionLine, std::string(kBuildDateText));
  host.SetVersionBoxShowing(false);
  if (host.StayOnTopChecked()) host.SetMainWindowTopmost(true);
}

}  // namespace manovo2
