#include "settings/settings_store.h"

#include <vector>

namespace manovo2 {
namespace {

int NormalizedValue(IntSettingKind kind, int value) {
  switch (kind) {
    case IntSettingKind::kByte: return SettingByte(value);
    case IntSettingKind::kFlag: return SettingFlag(value) ? 1 : 0;
    case IntSettingKind::kInteger: break;
  }
  return value;
}

}  // namespace

int SettingsStore::Read(const IntSetting& setting) const { return ReadSettingInt(setting.key, setting.defaultValue); }

std::string SettingsStore::Read(const StringSetting& setting) const {
  return ReadSettingString(setting.key, setting.defaultValue);
}

bool SettingsStore::Write(const IntSetting& setting, int value) const {
  return WriteSettingString(setting.key, std::to_string(NormalizedValue(setting.kind, value)));
}

bool SettingsStore::Write(const StringSetting& setting, std::string_view value) const {
  return WriteSettingString(setting.key, value);
}

bool SettingsStore::Write(std::span<const StringSettingValue> values) const {
  std::vector<KeyValue> keyValues;
  keyValues.reserve(values.size());
  for (const StringSettingValue& entry : values) keyValues.push_back({entry.setting.key, entry.value});
  return WriteSettingStrings(keyValues);
}

bool SettingsStore::WriteSettingStrings(std::span<const KeyValue> values) const {
  bool stored = true;
  for (const KeyValue& entry : values) stored = WriteSettingString(entry.key, entry.value) && stored;
  return stored;
}

}  // namespace manovo2
