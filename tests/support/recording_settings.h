// The settings store of every test: keys in memory, and a note of each read
// and write, optionally into a log that other fakes share, so a test can
// check the order of every step across them: "Read(Left)", "Write(Top=16)".
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_store.h"

namespace manovo2::testing_support {

class RecordingSettings final : public SettingsStore {
 public:
  explicit RecordingSettings(std::vector<std::string>* log = nullptr) : log_(log) {}

  // key -> value text; a missing key reads as its default. Writes land here
  // too, so a later read sees them.
  mutable std::map<std::string, std::string, std::less<>> stored;
  // Every write, "key=value", in order.
  mutable std::vector<std::string> writes;

 protected:
  int ReadSettingInt(std::string_view key, int defaultValue) const override {
    Note("Read(" + std::string(key) + ")");
    const auto found = stored.find(key);
    return found == stored.end() ? defaultValue : static_cast<int>(std::strtol(found->second.c_str(), nullptr, 10));
  }
  std::string ReadSettingString(std::string_view key, std::string_view defaultValue) const override {
    Note("Read(" + std::string(key) + ")");
    const auto found = stored.find(key);
    return found == stored.end() ? std::string(defaultValue) : found->second;
  }
  bool WriteSettingString(std::string_view key, std::string_view value) const override {
    const std::string entry = std::string(key) + "=" + std::string(value);
    Note("Write(" + entry + ")");
    writes.push_back(entry);
    stored[std::string(key)] = std::string(value);
    return true;
  }

 private:
  void Note(std::string step) const {
    if (log_) log_->push_back(std::move(step));
  }

  std::vector<std::string>* log_;
};

}  // namespace manovo2::testing_support
