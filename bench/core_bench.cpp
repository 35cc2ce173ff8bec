// FormatValue, ParseNumber and a whole update pass, each beside glibc's
// snprintf of the same long double values, so one run gives the ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "core/format_value.h"
#include "core/parse.h"
#include "core/units.h"
#include "settings/display_settings.h"

namespace {

using manovo2::Extended;

// The seventeen values of a typical update: one atmosphere plus 5 kPa.
const manovo2::DisplayArray kValues = manovo2::ComputeAllUnits(106325.0L);
const manovo2::NumberLocale kLocale;

manovo2::DisplayOptions Options(bool exponentStyle) {
  manovo2::DisplayOptions options = manovo2::DefaultDisplayOptions();
  options.showExpFormat = exponentStyle;
  return options;
}

void BM_FormatValuePlain(benchmark::State& state) {
  const auto options = Options(false);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manovo2::FormatValue(kValues[i++ % kValues.size()], options, kLocale));
  }
}

void BM_FormatValueExponent(benchmark::State& state) {
  const auto options = Options(true);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manovo2::FormatValue(kValues[i++ % kValues.size()], options, kLocale));
  }
}

void SnprintfLoop(benchmark::State& state, const char* format) {
  char buffer[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, format, kValues[i++ % kValues.size()]));
    benchmark::ClobberMemory();
  }
}

void BM_SnprintfG(benchmark::State& state) { SnprintfLoop(state, "%.5Lg"); }
void BM_SnprintfE(benchmark::State& state) { SnprintfLoop(state, "%.2Le"); }

void BM_ParseNumber(benchmark::State& state) {
  const std::array<const char*, 4> texts = {"101.325", "-760", "1.5e-3", "14.6959643"};
  std::size_t i = 0;
  Extended value = 0;
  for (auto _ : state) {
    manovo2::TryParseNumber(texts[i++ % texts.size()], ".", value);
    benchmark::DoNotOptimize(value);
  }
}

// What one keystroke costs: parse the typed field, convert, format the
// other seventeen fields.
void BM_UpdatePass(benchmark::State& state) {
  const auto options = Options(state.range(0) != 0);
  std::array<std::string, manovo2::kFieldCount> texts;
  for (auto _ : state) {
    Extended number = 0;
    manovo2::TryParseNumber("106.325", ".", number);
    const Extended pa = manovo2::ToAbsolutePa(3, number).value_or(0.0L);
    const manovo2::DisplayArray values = manovo2::ComputeAllUnits(pa);
    for (int tag = 1; tag <= manovo2::kFieldCount; ++tag) {
      if (tag != 3) texts[tag - 1] = manovo2::FormatValue(values[tag - 1], options, kLocale);
    }
    benchmark::DoNotOptimize(texts);
  }
}

// The eighteen texts of one update pass, the formatting alone, beside five
// snprintf calls: the pass should take less than those five.
void BM_FormatAllFields(benchmark::State& state) {
  const auto options = Options(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(manovo2::FormatAllFields(kValues, options, kLocale, 0));
  }
}

void BM_FiveSnprintf(benchmark::State& state) {
  char buffer[64];
  for (auto _ : state) {
    for (std::size_t i = 0; i < 5; ++i) {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.5Lg", kValues[i]));
      benchmark::ClobberMemory();
    }
  }
}

BENCHMARK(BM_FormatValuePlain);
BENCHMARK(BM_SnprintfG);
BENCHMARK(BM_FormatValueExponent);
BENCHMARK(BM_SnprintfE);
BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_UpdatePass)->Arg(0)->Arg(1);
BENCHMARK(BM_FormatAllFields)->Arg(0)->Arg(1);
BENCHMARK(BM_FiveSnprintf);

}  // namespace

BENCHMARK_MAIN();
