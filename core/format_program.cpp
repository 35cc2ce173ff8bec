#include "core/format_program.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/utf8.h"

namespace manovo2 {
namespace {

// Reads "%[index:][-][width][.precision]letter" from the source, with the
// "%" already behind `at`.
class DirectiveReader {
 public:
  DirectiveReader(std::string_view source, std::size_t at) : source_(source), at_(at) {}
  std::size_t Position() const { return at_; }

  // False when the format ends inside the directive.
  bool Read(FormatDirective& d) {
    if (Peek() == '-') {
      d.leftJustify = true;
      if (Advance()) return false;
    }
    bool digits = false;
    d.width = ReadNumber(digits);
    if (AtEnd()) return false;
    if (digits && Peek() == ':') {
      d.hasIndex = true;
      d.index = d.width.tooLarge ? INT_MAX : d.width.value;
      d.leftJustify = false;  // a "-" before the index does not count
      if (Advance()) return false;
      if (Peek() == '-') {
        d.leftJustify = true;
        if (Advance()) return false;
      }
      d.width = ReadNumber(digits);
      if (AtEnd()) return false;
    }
    if (Peek() == '.') {
      if (Advance()) return false;
      d.hasPrecision = true;
      d.precision = ReadNumber(digits);
      if (AtEnd()) return false;
    }
    d.letter = Peek();
    ++at_;
    // A letter outside ASCII is quoted whole in error messages.
    if (static_cast<unsigned char>(d.letter) >= 0xC0) {
      while (!AtEnd() && IsUtf8Continuation(Peek())) ++at_;
    }
    return true;
  }

 private:
  bool AtEnd() const { return at_ >= source_.size(); }
  char Peek() const { return source_[at_]; }
  bool Advance() { return ++at_ >= source_.size(); }  // true at the end

  FormatNumber ReadNumber(bool& digits) {
    FormatNumber number;
    digits = false;
    if (Peek() == '*') {
      number.star = true;
      ++at_;
      return number;
    }
    while (!AtEnd() && IsDigit(Peek())) {
      digits = true;
      if (number.value <= kMaxWidthOrPrecision) number.value = number.value * 10 + (Peek() - '0');
      ++at_;
    }
    number.tooLarge = number.value > kMaxWidthOrPrecision;
    return number;
  }

  std::string_view source_;
  std::size_t at_;
};

// The first eight or four bytes at `text`.
std::uint64_t Load8(const char* text) {
  std::uint64_t bytes;
  std::memcpy(&bytes, text, 8);
  return bytes;
}
std::uint32_t Load4(const char* text) {
  std::uint32_t bytes;
  std::memcpy(&bytes, text, 4);
  return bytes;
}

// Equal texts; a format of 4 to 16 bytes, as the field formats are, is
// compared in two overlapping loads each instead of a library call.
bool SameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n >= 8 && n <= 16)
    return Load8(a.data()) == Load8(b.data()) && Load8(a.data() + n - 8) == Load8(b.data() + n - 8);
  if (n >= 4 && n < 8) return Load4(a.data()) == Load4(b.data()) && Load4(a.data() + n - 4) == Load4(b.data() + n - 4);
  return a == b;
}

}  // namespace

FormatProgram::FormatProgram(std::string_view format) : source_(format) {
  const std::string_view source = source_;
  std::size_t at = 0;
  auto addLiteral = [this](std::string_view text) {
    if (!text.empty()) pieces_.push_back({false, text, text.find('E') != std::string_view::npos, {}});
  };
  while (at < source.size()) {
    const std::size_t percent = source.find('%', at);
    if (percent == std::string_view::npos) {
      addLiteral(source.substr(at));
      break;
    }
    addLiteral(source.substr(at, percent - at));
    if (percent + 1 >= source.size()) break;  // a lone "%" at the end
    if (source[percent + 1] == '%') {
      addLiteral(source.substr(percent, 1));
      at = percent + 2;
      continue;
    }
    DirectiveReader reader(source, percent + 1);
    FormatPiece piece{true, {}, false, {}};
    if (!reader.Read(piece.directive)) break;  // unfinished: the text ends here
    at = reader.Position();
    piece.directive.text = source.substr(percent, at - percent);
    pieces_.push_back(piece);
  }
  if (pieces_.size() != 1 || !pieces_[0].isDirective) return;
  const FormatDirective& d = pieces_[0].directive;
  if (!d.hasIndex && !d.width.star && !d.width.tooLarge && !(d.hasPrecision && d.precision.star)) lone_ = &d;
}

const FormatProgram& CompiledFormat(std::string_view format) {
  // Two entries: the plain and the exponent format of the window.
  thread_local std::unique_ptr<FormatProgram> cache[2];
  thread_local int next = 0;
  for (const auto& entry : cache) {
    if (entry && SameText(entry->Source(), format)) return *entry;
  }
  auto& slot = cache[next];
  next = 1 - next;
  slot = std::make_unique<FormatProgram>(format);
  return *slot;
}

}  // namespace manovo2
