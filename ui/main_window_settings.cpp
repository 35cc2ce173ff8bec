#include "ui/main_window_settings.h"

#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace manovo2 {

bool WriteSettingKey(const std::filesystem::path& file, std::string_view key, std::string_view value) {
  return SettingsFile(file).WriteSettingString(key, value);
}

std::string_view StayInTrayAtRunKey() { return kStayInTrayAtRun.key; }

}  // namespace manovo2
