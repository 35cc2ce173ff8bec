#pragma once
// The one door to the program's settings: the options of the table in
// core/options.h, each read with its own default and written in its own
// form. The settings file is the real store; tests use a recording one.
// The program makes one store per run (ProgramWindows) and lends it out.
//
// A change of an option goes through Change: the store writes it and then
// tells every listener, so the parts that follow an option (the field
// passes, the life cycle) learn of it one way, whoever made the change.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/options.h"

namespace manovo2 {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // A number option as its kind reads it: a byte as its low 8 bits
  // (257 -> 1), a flag as 0 or 1 (256 -> 0), an integer as it is; the
  // table's default when the key is missing.
  int ReadNumber(Option option) const;
  bool ReadFlag(Option option) const { return ReadNumber(option) != 0; }
  // A text option, or its default when the key is missing.
  std::string ReadText(Option option) const;

  // Writes in the option's own form: a byte as 0..255 (257 -> "1"), a flag
  // as "0" or "1" (2 -> "1", 256 -> "0"), an integer unchanged, a text
  // verbatim. False when the value was not stored; the program goes on
  // either way, with the value in memory in force.
  bool Write(Option option, int number) const;
  bool Write(Option option, std::string_view text) const;
  // Several options in one write, so the store holds all of the new values
  // or, when the write fails, none of them.
  bool Write(std::span<const OptionChange> values) const;

  // The options were changed: writes them in one write, then tells each
  // listener in the order they began to listen, also when the write failed
  // (a failed write is not reported; the values are in force for this run).
  void Change(std::span<const OptionChange> changes) const;
  void Change(OptionChange change) const { Change(std::span<const OptionChange>(&change, 1)); }
  // A listener must stop listening before it goes.
  void Listen(OptionListener& listener);
  void StopListening(const OptionListener& listener);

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

 private:
  std::vector<OptionListener*> listeners_;
};

}  // namespace manovo2
