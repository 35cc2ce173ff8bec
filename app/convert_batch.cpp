#include "app/convert_batch.h"

#include <ios>
#include <istream>

namespace manovo2 {

namespace {

BatchLine ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  std::streambuf* buffer = in.rdbuf();
  using Traits = std::streambuf::traits_type;
  bool readAny = false;
  bool tooLong = false;
  for (Traits::int_type c = buffer->sbumpc(); !Traits::eq_int_type(c, Traits::eof()); c = buffer->sbumpc()) {
    readAny = true;
    if (c == '\n') return tooLong ? BatchLine::kTooLong : BatchLine::kLine;
    if (line.size() < maxBytes) {
      line.push_back(Traits::to_char_type(c));
    } else {
      tooLong = true;
    }
  }
  if (!readAny) return BatchLine::kEnd;
  return tooLong ? BatchLine::kTooLong : BatchLine::kLine;
}

}  // namespace

BatchLine ReadBatchLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  // The file buffer of the standard input throws when read() fails; read
  // straight from it, nothing else would catch that.
  try {
    return ReadLine(in, line, maxBytes);
  } catch (const std::ios_base::failure& failure) {
    line = failure.code().message();
    return BatchLine::kReadError;
  }
}

std::vector<std::string_view> BatchWords(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r";
  std::vector<std::string_view> words;
  std::size_t at = line.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kBlanks, at);
    words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace manovo2
