#include "settings/settings_store.h"

#include <algorithm>
#include <cassert>

namespace manovo2 {
namespace {

int NormalizedValue(OptionKind kind, int value) {
  switch (kind) {
    case OptionKind::kByte: return SettingByte(value);
    case OptionKind::kFlag: return SettingFlag(value) ? 1 : 0;
    case OptionKind::kInteger:
    case OptionKind::kText: break;
  }
  return value;
}

// The text a change is written as.
std::string WrittenText(const OptionChange& change) {
  const OptionRow& row = RowOf(change.option);
  if (row.kind == OptionKind::kText) return std::string(change.text);
  return std::to_string(NormalizedValue(row.kind, change.number));
}

}  // namespace

int SettingsStore::ReadNumber(Option option) const {
  const OptionRow& row = RowOf(option);
  assert(row.kind != OptionKind::kText);
  return NormalizedValue(row.kind, ReadSettingInt(row.key, row.defaultNumber));
}

std::string SettingsStore::ReadText(Option option) const {
  const OptionRow& row = RowOf(option);
  assert(row.kind == OptionKind::kText);
  return ReadSettingString(row.key, row.defaultText);
}

bool SettingsStore::Write(Option option, int number) const {
  assert(RowOf(option).kind != OptionKind::kText);
  return WriteSettingString(RowOf(option).key, WrittenText({option, number}));
}

bool SettingsStore::Write(Option option, std::string_view text) const {
  assert(RowOf(option).kind == OptionKind::kText);
  return WriteSettingString(RowOf(option).key, text);
}

bool SettingsStore::Write(std::span<const OptionChange> values) const {
  if (values.size() == 1) return WriteSettingString(RowOf(values[0].option).key, WrittenText(values[0]));
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const OptionChange& value : values) texts.push_back(WrittenText(value));
  std::vector<KeyValue> keyValues;
  keyValues.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) keyValues.push_back({RowOf(values[i].option).key, texts[i]});
  return WriteSettingStrings(keyValues);
}

void SettingsStore::Change(std::span<const OptionChange> changes) const {
  Write(changes);
  // A copy: a listener may start or stop listening while it is told.
  const std::vector<OptionListener*> listeners = listeners_;
  for (OptionListener* listener : listeners) listener->OptionsChanged(changes);
}

void SettingsStore::Listen(OptionListener& listener) { listeners_.push_back(&listener); }

void SettingsStore::StopListening(const OptionListener& listener) {
  std::erase(listeners_, &listener);
}

bool SettingsStore::WriteSettingStrings(std::span<const KeyValue> values) const {
  bool stored = true;
  for (const KeyValue& entry : values) stored = WriteSettingString(entry.key, entry.value) && stored;
  return stored;
}

}  // namespace manovo2
