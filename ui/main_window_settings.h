// The window's writes to the settings file. core/field_interfaces.h and
// settings/settings_keys.h both name kShowExpFormat and cannot meet in one
// translation unit; this header needs neither, so the window's code that
// binds the core reaches the settings file through it.
#pragma once

#include <filesystem>
#include <string_view>

namespace manovo2 {

// Writes one key of section "Setup"; false when the file was not written.
bool WriteSettingKey(const std::filesystem::path& file, std::string_view key, std::string_view value);

// The key of "起動時に常駐(&R)".
std::string_view StayInTrayAtRunKey();

}  // namespace manovo2
