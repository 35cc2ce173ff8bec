#pragma once
// The settings file with its by-name functions open, so the file tests can
// try keys that are not in the option table (and keys that may not be written).

#include "settings/settings_file.h"

namespace manovo2::testing_support {

class RawKeySettingsFile final : public SettingsFile {
 public:
  using SettingsFile::ReadSettingInt;
  using SettingsFile::ReadSettingString;
  using SettingsFile::SettingsFile;
  using SettingsFile::WriteSettingString;
};

}  // namespace manovo2::testing_support
