// The eighteen pressure fields and the arithmetic that carries one number to
// all of them through a single pressure in pascals absolute.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/float80.h"

namespace manovo2 {

enum class FieldKind { kAbsolute, kGauge };

struct PressureField {
  int tag;                // 1..18; also names the window's controls
  std::string_view name;  // "TorrA", "PaG", ...: label without brackets
  std::string_view unit;  // what the field measures, for people
  FieldKind kind;
  Extended factor;  // pascals per unit
};

inline constexpr int kFieldCount = 18;
inline constexpr Extended kStandardAtmosphere = 101325.0L;
inline constexpr int kPaAbsoluteTag = 15;
inline constexpr int kPaGaugeTag = 16;

// Indexed by tag - 1.
extern const std::array<PressureField, kFieldCount> FieldTable;

// The tags as the window shows them, row by row: absolute left, gauge right.
extern const std::array<std::array<int, 2>, 9> kScreenRows;

using DisplayArray = std::array<Extended, kFieldCount>;

// A field by its label without brackets, case-insensitive ("kpaa", "mmHgG",
// "kgcm2A"), or by its tag "1".."18". Returns 0 when nothing matches.
int FindFieldTag(std::string_view nameOrTag);

// number typed into the field of `tag` -> pascals absolute.
//   ToAbsolutePa(7, 1)  -> 101325      ToAbsolutePa(16, 0) -> 101325
// Throws ArithmeticOverflow when the product or sum leaves the extended range.
// A tag that selects no row ((tag & 0xFF) - 1, kept to 7 bits, above 17)
// yields nullopt: the caller keeps its previous pressure.
std::optional<Extended> ToAbsolutePa(int tag, Extended number);

// Pascals absolute -> the value of every field, index tag - 1. Gauge fields
// subtract the standard atmosphere before dividing; the Pa fields do not
// divide at all, so slot 15 is bit-identical to the input.
DisplayArray ComputeAllUnits(Extended absolutePa);

// The pressure of the last update and the values derived from it.
class PressureState {
 public:
  Extended AbsolutePa() const { return absolutePa_; }
  const DisplayArray& DisplayValues() const { return displayValues_; }
  void SetAbsolutePa(Extended value) { absolutePa_ = value; }
  void Recompute() { displayValues_ = ComputeAllUnits(absolutePa_); }

 private:
  Extended absolutePa_ = 0.0L;
  DisplayArray displayValues_{};
};

}  // namespace manovo2
