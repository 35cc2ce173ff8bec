/*
 * Holds the field table and converts through pascals absolute: ToAbsolutePa goes from one field to
 * the common pressure, ComputeAllUnits from there to every field. FindFieldTag supplies tags from
 * text. The table must stay in tag order without gaps, because ToAbsolutePa finds a row by its tag
 * while ComputeAllUnits stores each result by the tag in the row.
 */
#include "core/units.h"

#include "core/conversion_error.h"
#include "core/utf8.h"

#include <cmath>

namespace manovo2 {

// 133.322 and 9.79782 are the program's own rounded factors, not the
// standard 133.322368 and 9.80665: users compare against tables built on them.
const std::array<PressureField, kFieldCount> FieldTable = {{
    {1, "TorrA", "torr (mmHg)", FieldKind::kAbsolute, 133.322L},
    {2, "hPaA", "hectopascal", FieldKind::kAbsolute, 100.0L},
    {3, "kPaA", "kilopascal", FieldKind::kAbsolute, 1000.0L},
    {4, "MPaA", "megapascal", FieldKind::kAbsolute, 1000000.0L},
    {5, "psiA", "pound-force per square inch", FieldKind::kAbsolute, 6894.75L},
    {6, "mmH2OA", "millimetre of water", FieldKind::kAbsolute, 9.79782L},
    {7, "atmA", "atmosphere", FieldKind::kAbsolute, 101325.0L},
    {8, "TorrG", "torr (mmHg)", FieldKind::kGauge, 133.322L},
    {9, "hPaG", "hectopascal", FieldKind::kGauge, 100.0L},
    {10, "kPaG", "kilopascal", FieldKind::kGauge, 1000.0L},
    {11, "MPaG", "megapascal", FieldKind::kGauge, 1000000.0L},
    {12, "psiG", "pound-force per square inch", FieldKind::kGauge, 6894.75L},
    {13, "mmH2OG", "millimetre of water", FieldKind::kGauge, 9.79782L},
    {14, "atmG", "atmosphere", FieldKind::kGauge, 101325.0L},
    {15, "PaA", "pascal", FieldKind::kAbsolute, 1.0L},
    {16, "PaG", "pascal", FieldKind::kGauge, 1.0L},
    {17, "kgcm2A", "kilogram-force per square centimetre", FieldKind::kAbsolute, 98066.5L},
    {18, "kgcm2G", "kilogram-force per square centimetre", FieldKind::kGauge, 98066.5L},
}};

// The pairs are spelled out because the distance between absolute and gauge tags varies: 7 for
// tags 1 to 7, but 1 for the pairs 15, 16 and 17, 18.
const std::array<std::array<int, 2>, 9> kScreenRows = {
    {{1, 8}, {15, 16}, {2, 9}, {3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 14}, {17, 18}}};

namespace {

// Returns 0 for anything but one or two digits within the tag range; the length limit also keeps
// the sum small.
int TagFromDigits(std::string_view text) {
  if (text.empty() || text.size() > 2) return 0;
  int tag = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    tag = tag * 10 + (c - '0');
  }
  return tag >= 1 && tag <= kFieldCount ? tag : 0;
}

}  // namespace

int FindFieldTag(std::string_view nameOrTag) {
  if (const int tag = TagFromDigits(nameOrTag); tag != 0) return tag;
  // The torr fields are labelled mmHg as well.
  if (EqualsIgnoringAsciiCase(nameOrTag, "mmHgA")) return 1;
  if (EqualsIgnoringAsciiCase(nameOrTag, "mmHgG")) return 8;
  for (const PressureField& field : FieldTable) {
    if (EqualsIgnoringAsciiCase(nameOrTag, field.name)) return field.tag;
  }
  return 0;
}

std::optional<Extended> ToAbsolutePa(int tag, Extended number) {
  // Unsigned arithmetic makes tag 0 wrap to row 127, which the next test rejects. Only the low
  // byte counts, so tag 257 selects row 0 just as tag 1 does.
  const unsigned row = ((static_cast<unsigned>(tag) & 0xFFu) - 1u) & 0x7Fu;
  if (row >= kFieldCount) return std::nullopt;
  const PressureField& field = FieldTable[row];

  Extended pa = number;
  if (field.tag != kPaAbsoluteTag && field.tag != kPaGaugeTag) pa = number * field.factor;
  // The atmosphere is in pascals, so it is added after the factor: 10 in psiG becomes 68947.5,
  // then 170272.5.
  if (field.kind == FieldKind::kGauge) pa = pa + kStandardAtmosphere;

  // Only a finite number that became infinite is an overflow; an infinite input passes through.
  if (std::isinf(pa) && !std::isinf(number)) throw ArithmeticOverflow("pressure out of range");
  return pa;
}

DisplayArray ComputeAllUnits(Extended absolutePa) {
  DisplayArray values;
  const Extended gauge = absolutePa - kStandardAtmosphere;
  for (const PressureField& field : FieldTable) {
    const Extended base = field.kind == FieldKind::kGauge ? gauge : absolutePa;
    const bool isPascal = field.tag == kPaAbsoluteTag || field.tag == kPaGaugeTag;
    // At 101325 Pa absolute, hPaA gets 1013.25 and hPaG gets 0.
    values[field.tag - 1] = isPascal ? base : base / field.factor;
  }
  return values;
}

}  // namespace manovo2
