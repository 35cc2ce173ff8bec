// The formatter over any format strings, value bits, options and locale
// marks: a text or a ConversionError, never a crash, a hang or unbounded
// memory; a text has no blank or control character at either end; where the
// direct writer of a lone directive is taken, it gives what the general
// expansion gives, text or error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/conversion_error.h"
#include "core/format_lone_directive.h"
#include "core/format_program.h"
#include "core/format_value.h"
#include "fuzz/fuzz_check.h"

using manovo2::fuzz::Check;

namespace {

manovo2::Extended ValueFrom(FuzzedDataProvider& input) {
  // All ten bytes of the 80-bit value: NaNs, infinities, denormals and
  // unnormal bit patterns included.
  unsigned char raw[sizeof(manovo2::Extended)] = {};
  for (int i = 0; i < 10; ++i) raw[i] = input.ConsumeIntegral<unsigned char>();
  manovo2::Extended value;
  std::memcpy(&value, raw, sizeof value);
  return value;
}

manovo2::NumberLocale LocaleFrom(FuzzedDataProvider& input) {
  const char* const marks[] = {".", ",", " ", "'", "\xD9\xAB", "\xE2\x80\xAF", ""};
  constexpr int kLastMark = 6;
  manovo2::NumberLocale locale;
  locale.decimalMark = marks[input.ConsumeIntegralInRange(0, kLastMark)];
  locale.groupMark = marks[input.ConsumeIntegralInRange(0, kLastMark)];
  locale.currencySymbol = input.ConsumeRandomLengthString(8);
  locale.currencyPattern = input.ConsumeIntegral<std::uint8_t>();
  locale.negativeCurrencyPattern = input.ConsumeIntegral<std::uint8_t>();
  locale.currencyDigits = input.ConsumeIntegral<std::uint8_t>();
  return locale;
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

template <typename Write>
std::string Outcome(Write write) {
  try {
    return write();
  } catch (const manovo2::ConversionError& error) {
    return std::string("error: ") + error.what();
  }
}

void CheckDirectWriterAgrees(const manovo2::Extended& value, const manovo2::DisplayOptions& options,
                             const manovo2::NumberLocale& locale) {
  const manovo2::FormatProgram format(options.showExpFormat ? options.exponentFormat : options.significantFormat);
  const manovo2::FormatDirective* lone = manovo2::DirectlyWritable(format, options, locale);
  if (lone == nullptr) return;
  Check(Outcome([&] { return manovo2::FormatLoneDirective(*lone, value, options, locale); }) ==
            Outcome([&] { return manovo2::ExpandFieldText(format, value, options, locale); }),
        "the direct writer and the general expansion give different texts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  manovo2::DisplayOptions options;
  options.showExpFormat = input.ConsumeBool();
  options.showExpPlusSign = input.ConsumeBool();
  options.showExpZeroSuppress = input.ConsumeBool();
  const manovo2::Extended value = ValueFrom(input);
  const manovo2::NumberLocale locale = LocaleFrom(input);
  options.significantFormat = input.ConsumeRandomLengthString(256);
  options.exponentFormat = input.ConsumeRemainingBytesAsString();

  try {
    const std::string text = manovo2::FormatValue(value, options, locale);
    Check(text.empty() || (!IsBlankOrControl(text.front()) && !IsBlankOrControl(text.back())),
          "a field text starts or ends with a blank or control character");
  } catch (const manovo2::ConversionError&) {
    // A format that does not fit the value: the documented error.
  }
  CheckDirectWriterAgrees(value, options, locale);
  return 0;
}
