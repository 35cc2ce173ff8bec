#include "core/format_check.h"

#include <array>

#include "core/conversion_error.h"
#include "core/core_texts.h"

namespace manovo2 {
namespace {

// Some errors show only for some values: a width padding behind the
// exponent of the g directive fails the exponent rewrite only where g
// chooses its exponent form, so the probes reach each form and sign.
constexpr std::array<Extended, 8> kProbeValues{0.0L, 1.0L, -0.004L, 101325.0L, -101325.0L, 1e-5L, 1e20L, 1e1000L};

std::optional<std::string> FirstError(std::span<const Extended> values, const DisplayOptions& options,
                                      const NumberLocale& locale) {
  for (const Extended& value : values) {
    try {
      FormatValue(value, options, locale);
    } catch (const ConversionError& error) {
      return error.what();
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FormatStyleError(const DisplayOptions& options, std::span<const Extended> values,
                                            const NumberLocale& locale) {
  const std::string& format = options.showExpFormat ? options.exponentFormat : options.significantFormat;
  if (format.empty()) return std::string(kEmptyFormatMessage);
  if (auto error = FirstError(values, options, locale)) return error;
  return FirstError(kProbeValues, options, locale);
}

}  // namespace manovo2
