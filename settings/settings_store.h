#pragma once
// The one door to the program's settings: single keys of section "Setup",
// read with a default and written one at a time. The settings file is the
// real store; tests use a recording one.

#include <string>
#include <string_view>

#include "settings/settings_keys.h"

namespace manovo2 {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The key's value as an integer; defaultValue when the key is missing.
  virtual int ReadSettingInt(std::string_view key, int defaultValue) const = 0;
  // The key's value; defaultValue when the key is missing.
  virtual std::string ReadSettingString(std::string_view key, std::string_view defaultValue) const = 0;
  // False when the value was not stored. The program goes on either way:
  // the value in memory stays in force.
  virtual bool WriteSettingString(std::string_view key, std::string_view value) const = 0;

  // The table keys, read with their own defaults.
  int Read(const IntSetting& setting) const;
  std::string Read(const StringSetting& setting) const;

  // Writes in the key's own form: a byte as 0..255 (257 -> "1"), a flag as
  // "0" or "1" (2 -> "1", 256 -> "0"), an integer unchanged.
  bool Write(const IntSetting& setting, int value) const;
  bool Write(const StringSetting& setting, std::string_view value) const;
};

}  // namespace manovo2
