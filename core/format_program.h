// A format string read once into literal pieces and directives, so the
// eighteen fields of one pass do not parse the same string eighteen times.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace manovo2 {

// Widths above this raise the invalid-format error, so a settings file
// cannot make a field text of megabytes. Digits of a width or precision are
// read up to this bound; a longer precision is simply one above 18.
inline constexpr int kMaxWidthOrPrecision = 9999;

// "*" as a width or precision: it takes an argument (its value counts only
// for integer arguments, which the program never passes).
struct FormatNumber {
  int value = 0;
  bool star = false;
  bool tooLarge = false;
};

struct FormatDirective {
  bool hasIndex = false;
  int index = 0;
  bool leftJustify = false;
  FormatNumber width;
  bool hasPrecision = false;
  FormatNumber precision;
  char letter = 0;
  std::string_view text;  // "%" through the letter, for error messages
};

struct FormatPiece {
  bool isDirective = false;
  std::string_view literal;  // text to copy when not a directive
  bool literalHoldsLetterE = false;
  FormatDirective directive;
};

class FormatProgram {
 public:
  explicit FormatProgram(std::string_view format);
  FormatProgram(const FormatProgram&) = delete;
  FormatProgram& operator=(const FormatProgram&) = delete;

  const std::string& Source() const { return source_; }
  const std::vector<FormatPiece>& Pieces() const { return pieces_; }
  // The directive when the format is that one directive and nothing else,
  // taking the value by position with a width in bounds and no "*", as
  // both default formats are; null otherwise.
  const FormatDirective* LoneDirective() const { return lone_; }

 private:
  std::string source_;
  std::vector<FormatPiece> pieces_;
  const FormatDirective* lone_ = nullptr;
};

// The program for `format`, from a small per-thread cache of the formats
// used last.
const FormatProgram& CompiledFormat(std::string_view format);

}  // namespace manovo2
