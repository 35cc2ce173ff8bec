// The settings file as the life-cycle decisions read and write it.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_file.h"
#include "ui/lifecycle.h"

namespace manovo2 {

class SettingsFileAccess final : public SettingStore {
 public:
  explicit SettingsFileAccess(const SettingsFile& file) : file_(file) {}

  int ReadSettingInt(std::string_view key, int defaultValue) override {
    return file_.ReadSettingInt(key, defaultValue);
  }
  std::string ReadSettingString(std::string_view key, std::string_view defaultValue) override {
    return file_.ReadSettingString(key, defaultValue);
  }
  // A failed write is not reported: the values in memory stay in force.
  void WriteSettingString(std::string_view key, std::string_view value) override {
    file_.WriteSettingString(key, value);
  }

 private:
  const SettingsFile& file_;
};

}  // namespace manovo2
