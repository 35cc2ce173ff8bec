#pragma once
// Every key the program keeps in its settings file, with its kind and its
// default, so loading and saving can walk one table.

#include <array>
#include <cstdint>
#include <string_view>

namespace manovo2 {

// The one section of the settings file.
inline constexpr std::string_view kSettingsSection = "Setup";

// How an integer key's value is used once read.
enum class IntSettingKind {
  kByte,     // only the low 8 bits count; written back as 0..255
  kFlag,     // on when the low 8 bits are not zero; written as 0 or 1
  kInteger,  // taken as it is, negative values included
};

struct IntSetting {
  std::string_view key;
  IntSettingKind kind;
  int defaultValue;
};

struct StringSetting {
  std::string_view key;
  std::string_view defaultValue;
};

// The key names keep their old spelling: files written by earlier versions
// use them, and a renamed key would lose the user's settings.
inline constexpr IntSetting kAvoidMaximizedFromShortCut{"AvoidMaximizedFromShortCut", IntSettingKind::kByte, 1};
inline constexpr StringSetting kSignificantDigitsFormat{"significantdigits_str", "%-4.5g"};
inline constexpr StringSetting kExponentDigitsFormat{"exponentdigits_str", "%3.3e"};
inline constexpr IntSetting kStayInTrayAtRun{"StayInTrayAtRun", IntSettingKind::kFlag, 1};
inline constexpr IntSetting kStayOnTop{"StayOnTop", IntSettingKind::kFlag, 0};
inline constexpr IntSetting kShowExpFormat{"ShowExpFormat", IntSettingKind::kFlag, 0};
inline constexpr IntSetting kShowExpPlusSign{"ShowExpPlusSign", IntSettingKind::kFlag, 0};
inline constexpr IntSetting kShowExpZeroSuppress{"ShowExpZeroSuppress", IntSettingKind::kFlag, 0};
inline constexpr IntSetting kLeft{"Left", IntSettingKind::kInteger, 16};
inline constexpr IntSetting kTop{"Top", IntSettingKind::kInteger, 16};

// The integer keys in the order the window reads them at start-up
// (the two format strings come right after kAvoidMaximizedFromShortCut).
inline constexpr std::array kIntSettings{kAvoidMaximizedFromShortCut,
                                         kStayInTrayAtRun,
                                         kStayOnTop,
                                         kShowExpFormat,
                                         kShowExpPlusSign,
                                         kShowExpZeroSuppress,
                                         kLeft,
                                         kTop};

inline constexpr std::array kStringSettings{kSignificantDigitsFormat, kExponentDigitsFormat};

// The low 8 bits of a value read from the file: 257 -> 1, -1 -> 255.
constexpr std::uint8_t SettingByte(int value) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu);
}

// A flag is on when the low 8 bits are not zero: 1 -> on, 257 -> on,
// 256 -> off, -256 -> off.
constexpr bool SettingFlag(int value) { return SettingByte(value) != 0; }

}  // namespace manovo2
