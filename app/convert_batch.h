// Reading and splitting the lines of manovo2-convert --batch.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace manovo2 {

enum class BatchLine { kLine, kTooLong, kEnd, kReadError };

// Reads the next line from `in` into `line`, without its line feed. A line
// longer than `maxBytes` is read to its end but only its first `maxBytes`
// bytes are kept, and kTooLong is returned, so memory stays bounded
// whatever the input. kEnd when nothing is left. kReadError when the input
// cannot be read (standard input is a folder or closed); `line` then holds
// the reason, such as "Is a directory".
BatchLine ReadBatchLine(std::istream& in, std::string& line, std::size_t maxBytes);

// The words of a line, split at any run of blanks and tabs; a trailing CR
// (a CR LF line end) counts as a blank.
//   " 1 \t atmA\r" -> {"1", "atmA"}
//   "  "           -> {}
std::vector<std::string_view> BatchWords(std::string_view line);

}  // namespace manovo2
