#pragma once
// The 80-bit extended type of every sample value and estimate, and the
// checked operations that turn floating-point faults into failures.

#include <cfloat>
#include <cmath>

#include "analysis/failures.h"

namespace pairstat {

using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Extended must be the x87 80-bit type");

// Operands are always finite, so the result alone tells the fault: NaN is an
// invalid operation, an infinity an overflow. The faulting result is never
// returned, so the caller stores nothing.
inline Extended Checked(Extended result) {
  if (std::isnan(result)) throw EInvalidOp();
  if (std::isinf(result)) throw EOverflow();
  return result;
}

inline Extended CheckedAdd(Extended a, Extended b) { return Checked(a + b); }
inline Extended CheckedSubtract(Extended a, Extended b) { return Checked(a - b); }
inline Extended CheckedMultiply(Extended a, Extended b) { return Checked(a * b); }

inline Extended CheckedDivide(Extended a, Extended b) {
  if (b == 0 && a != 0) throw EZeroDivide();
  return Checked(a / b);
}

inline Extended CheckedSquareRoot(Extended a) { return Checked(std::sqrt(a)); }

}  // namespace pairstat
