// The number parser over any bytes and decimal marks: no crash, and the
// throwing and the non-throwing parse agree on every text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/conversion_error.h"
#include "core/parse.h"
#include "fuzz/fuzz_check.h"

using manovo2::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The marks locales use: one byte, two bytes (Arabic), none.
  const char* const marks[] = {".", ",", "\xD9\xAB", ""};
  const std::string mark = marks[input.ConsumeIntegralInRange<int>(0, 3)];
  const std::string text = input.ConsumeRemainingBytesAsString();

  manovo2::Extended quiet = 0;
  const bool parsed = manovo2::TryParseNumber(text, mark, quiet);
  try {
    const manovo2::Extended thrown = manovo2::ParseNumber(text, mark);
    Check(parsed, "ParseNumber accepted what TryParseNumber refused");
    Check(std::memcmp(&thrown, &quiet, 10) == 0, "the two parses gave different values");
  } catch (const manovo2::ConversionError&) {
    Check(!parsed, "ParseNumber refused what TryParseNumber accepted");
  }
  return 0;
}
