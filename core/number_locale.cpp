/*
 * Builds the number and currency marks from the C library's view of the user's locale and holds
 * them in one process-wide object. LoadNumberLocale starts from the struct's defaults and
 * overwrites what the locale specifies. The object is loaded on first use; reloading or setting
 * assigns into it, so references handed out earlier see the new values.
 */
#include "core/number_locale.h"

#include <locale.h>
#include <climits>
#include <clocale>

#include "core/utf8.h"

namespace manovo2 {
namespace {

// The first character of a C-library text, kept whole when it is UTF-8.
std::string FirstCharacter(const char* text) {
  if (text == nullptr) return {};
  return std::string(Utf8Characters(text, 1));
}

// CHAR_MAX is how lconv says that a value is not available in the locale.
bool Specified(char value) { return value != CHAR_MAX && value >= 0; }

// Placement of symbol and sign, numbered as the Windows currency patterns.
std::uint8_t PositivePattern(const lconv& lc, std::uint8_t fallback) {
  if (!Specified(lc.p_cs_precedes)) return fallback;
  const bool before = lc.p_cs_precedes != 0;
  const bool spaced = Specified(lc.p_sep_by_space) && lc.p_sep_by_space != 0;
  if (before) return spaced ? 2 : 0;
  return spaced ? 3 : 1;
}

std::uint8_t NegativePattern(const lconv& lc, std::uint8_t fallback) {
  if (!Specified(lc.n_cs_precedes) || !Specified(lc.n_sign_posn)) return fallback;
  const bool before = lc.n_cs_precedes != 0;
  const bool spaced = Specified(lc.n_sep_by_space) && lc.n_sep_by_space != 0;
  // [sign position][symbol before][spaced]
  static constexpr std::uint8_t kPatterns[5][2][2] = {{{4, 15}, {0, 14}},   // parentheses
                                                      {{5, 8}, {1, 9}},     // sign before everything
                                                      {{7, 10}, {3, 11}},   // sign after everything
                                                      {{6, 13}, {1, 9}},    // sign right before the symbol
                                                      {{7, 10}, {2, 12}}};  // sign right after the symbol
  // The table has rows for sign positions 0 to 4 only.
  if (lc.n_sign_posn > 4) return fallback;
  // Sign position 1 with the symbol before the number and no space picks [1][1][0], pattern 1:
  // "-$5".
  return kPatterns[static_cast<int>(lc.n_sign_posn)][before][spaced];
}

NumberLocale& ProcessLocale() {
  static NumberLocale locale = LoadNumberLocale();
  return locale;
}

}  // namespace

NumberLocale LoadNumberLocale() {
  NumberLocale result;
  locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  // Without a usable locale the defaults stand.
  if (user == static_cast<locale_t>(0)) return result;
  const locale_t previous = uselocale(user);
  // localeconv reads the calling thread's locale, hence the switch above; its strings are copied
  // into the result before that locale is restored and freed.
  const lconv& lc = *localeconv();

  if (auto mark = FirstCharacter(lc.decimal_point); !mark.empty()) result.decimalMark = mark;
  // The C locale has an empty separator here, so "," stays.
  if (auto mark = FirstCharacter(lc.thousands_sep); !mark.empty()) result.groupMark = mark;
  if (lc.currency_symbol != nullptr) result.currencySymbol = lc.currency_symbol;
  result.currencyPattern = PositivePattern(lc, result.currencyPattern);
  result.negativeCurrencyPattern = NegativePattern(lc, result.negativeCurrencyPattern);
  if (Specified(lc.frac_digits)) result.currencyDigits = static_cast<std::uint8_t>(lc.frac_digits);

  uselocale(previous);
  freelocale(user);
  return result;
}

const NumberLocale& CurrentNumberLocale() { return ProcessLocale(); }

void ReloadNumberLocale() { ProcessLocale() = LoadNumberLocale(); }

void SetCurrentNumberLocale(const NumberLocale& locale) { ProcessLocale() = locale; }

}  // namespace manovo2
