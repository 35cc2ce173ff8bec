// The kept font answers' reader over any bytes and key: a read never
// crashes, and answers it accepts write out to bytes that read back as the
// same answers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>

#include "desktop/font_answers.h"
#include "fuzz/fuzz_check.h"

using manovo2::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string key = input.ConsumeRandomLengthString(96);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const std::optional<manovo2::FontAnswers> read = manovo2::ParseFontAnswers(bytes, key);
  if (!read) return 0;
  Check(read->key == key, "the answers are for another key");
  Check(!read->fieldFamily.empty(), "the answers have no field face");
  const std::string written = manovo2::FormatFontAnswers(*read);
  const std::optional<manovo2::FontAnswers> again = manovo2::ParseFontAnswers(written, key);
  Check(again.has_value() && *again == *read, "the written answers do not read back");
  return 0;
}
