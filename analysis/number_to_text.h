#pragma once
// Writes an extended number as the report shows it: at most 15 significant
// digits, fixed notation from 0.0001 up to below 10^15, scientific otherwise.
//   0.5 -> "0.5"      -2.5 -> "-2.5"       1/3 -> "0.333333333333333"
//   0.0001 -> "0.0001"   0.00001 -> "1E-5"   1.5e-10 -> "1.5E-10"
//   1e15 -> "1E15"    1234567890123456 -> "1.23456789012346E15"
//   ±0 and anything below the smallest normal -> "0"; infinities "INF",
//   NaN "NAN".
// The digits come from an exact rounding to 18 significant digits; the 16th
// of those alone decides the rounding to 15.

#include <string>

#include "analysis/extended.h"

namespace pairstat {

std::string NumberToText(Extended value, char decimalMark);

}  // namespace pairstat
