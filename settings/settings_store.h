#pragma once
// The one door to the program's settings: the keys of the table in
// settings_keys.h, each read with its own default and written in its own
// form. The settings file is the real store; tests use a recording one.
// The program makes one store per run (ProgramWindows) and lends it out.

#include <span>
#include <string>
#include <string_view>

#include "settings/settings_keys.h"

namespace manovo2 {

// One string key and the value to keep under it.
struct StringSettingValue {
  const StringSetting& setting;
  std::string_view value;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The table keys, read with their own defaults.
  int Read(const IntSetting& setting) const;
  std::string Read(const StringSetting& setting) const;

  // Writes in the key's own form: a byte as 0..255 (257 -> "1"), a flag as
  // "0" or "1" (2 -> "1", 256 -> "0"), an integer unchanged. False when the
  // value was not stored; the program goes on either way, with the value in
  // memory in force.
  bool Write(const IntSetting& setting, int value) const;
  bool Write(const StringSetting& setting, std::string_view value) const;
  // Several string keys in one write, so the store holds all of the new
  // values or, when the write fails, none of them.
  bool Write(std::span<const StringSettingValue> values) const;

 protected:
  struct KeyValue {
    std::string_view key;
    std::string_view value;
  };
  // What a store implements: single keys of section "Setup", by name.
  // Only the table's Read and Write call them, so no key outside the table
  // is read or written.
  virtual int ReadSettingInt(std::string_view key, int defaultValue) const = 0;
  virtual std::string ReadSettingString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool WriteSettingString(std::string_view key, std::string_view value) const = 0;
  // All of `values` at once; a store that cannot do that writes them in
  // turn (the default).
  virtual bool WriteSettingStrings(std::span<const KeyValue> values) const;
};

}  // namespace manovo2
