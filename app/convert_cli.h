// manovo2-convert: the window's eighteen field texts for one typed value,
// for terminals and scripts.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/convert_texts.h"

namespace manovo2 {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Every message on standard error starts with this.
inline constexpr std::string_view kConvertPrefix = "manovo2-convert: ";

// A --batch line longer than this (bytes before its line feed) is reported
// and skipped without being held in memory.
inline constexpr std::size_t kMaxBatchLineBytes = 64 * 1024;
// Values echoed in error messages are cut to this many bytes (on a UTF-8
// character boundary) and marked with "...".
inline constexpr std::size_t kMaxEchoedBytes = 32;

// Runs the converter on the arguments after the program name, with the
// core's messages in `language`. Output that cannot be written (a full
// disk, a closed stream) fails with exit status 1 and one line on `err`.
int RunConvert(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
               MessageLanguage language = MessageLanguage::kJapanese);

// `text` when it is at most kMaxEchoedBytes long; otherwise its first bytes
// up to a character boundary followed by "...".
//   "1x"                -> "1x"
//   40 x "7"            -> 32 x "7" + "..."
std::string ShortEcho(std::string_view text);

}  // namespace manovo2
