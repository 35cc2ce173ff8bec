// The marks the formatter writes and the parser accepts, taken from the
// user's locale. One instance serves the whole process.
#pragma once

#include <cstdint>
#include <string>

namespace manovo2 {

struct NumberLocale {
  // Each mark is one character (UTF-8); empty stands for the zero
  // character, which means "write no mark".
  std::string decimalMark = ".";
  std::string groupMark = ",";
  std::string currencySymbol;
  std::uint8_t currencyPattern = 0;          // 0..3, placement for values >= 0
  std::uint8_t negativeCurrencyPattern = 0;  // 0..15, placement for negatives
  std::uint8_t currencyDigits = 0;
};

// Reads the six values from the user's locale (LANG, LC_ALL, LC_NUMERIC,
// LC_MONETARY) through the C library. A value the locale leaves empty or
// unspecified keeps its default above.
NumberLocale LoadNumberLocale();

// The process-wide marks. The program calls ReloadNumberLocale() once at
// start, before any window exists, and never again: the locale comes from
// the process's environment, which nothing outside the process can change
// while it runs, so there is no settings change to follow.
const NumberLocale& CurrentNumberLocale();
void ReloadNumberLocale();
void SetCurrentNumberLocale(const NumberLocale& locale);

}  // namespace manovo2
