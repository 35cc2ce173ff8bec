// A 64-bit FNV-1a hash: the same value in every build, run and version,
// unlike std::hash, for names and keys that other processes or later starts
// must find again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace manovo2 {

class StableHash {
 public:
  // One unit of the text: a byte, a UTF-16 code unit, a separator.
  void Add(std::uint64_t unit) { value_ = (value_ ^ unit) * kPrime; }
  std::uint64_t Value() const { return value_; }

 private:
  static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
  static constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t value_ = kOffsetBasis;
};

// `value` as 16 lower-case hex digits: 255 -> "00000000000000ff".
inline std::string SixteenHexDigits(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace manovo2
