#pragma once
// The 80-bit extended type of every sample value and estimate, and the
// checked operations that turn floating-point faults into failures.
//
// Extended is the hardware's long double on x86, where it is the x87 format,
// and SoftExtended everywhere else (or when PAIRSTAT_SOFT_EXTENDED is set),
// with the same bits, rounding and faults, so every machine prints the same
// report. Both offer: + - * /, comparisons, unary -, SquareRoot, Abs, IsNaN,
// IsInfinite, ToDouble, FieldsOf and RoundToEighteenDigits.

#include <cfloat>

#include "analysis/extended_format.h"
#include "analysis/failures.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define PAIRSTAT_HAS_X87_LONG_DOUBLE 1
#include "analysis/x87_extended.h"
#endif

#if PAIRSTAT_SOFT_EXTENDED || !PAIRSTAT_HAS_X87_LONG_DOUBLE
#include "analysis/soft_extended.h"
#endif

namespace pairstat {

#if PAIRSTAT_SOFT_EXTENDED
using Extended = SoftExtended;
#else
static_assert(PAIRSTAT_HAS_X87_LONG_DOUBLE, "without the x87 long double, build with PAIRSTAT_SOFT_EXTENDED");
using Extended = long double;
#endif

inline Extended ExtendedFromFields(const ExtendedFields& fields) {
#if PAIRSTAT_SOFT_EXTENDED
  return SoftExtended::FromFields(fields);
#else
  return X87FromFields(fields);
#endif
}

// While it lives, the calling thread computes Extended as the format says:
// on the x87 unit, with the 64-bit significand, rounding to nearest and
// every exception masked, whatever the thread started with; then the
// caller's settings again. Every command that computes holds one.
class ExtendedArithmetic {
 public:
#if PAIRSTAT_SOFT_EXTENDED
  // The software type rounds as the format says on any unit. Not trivial,
  // so that holding one is no unused variable.
  ExtendedArithmetic() {}
  ~ExtendedArithmetic() {}
#else
  ExtendedArithmetic() : saved_(x87::ControlWord()) {
    if (saved_ != x87::kExtendedControlWord) x87::SetControlWord(x87::kExtendedControlWord);
  }
  ~ExtendedArithmetic() {
    if (saved_ != x87::kExtendedControlWord) x87::SetControlWord(saved_);
  }
  ExtendedArithmetic(const ExtendedArithmetic&) = delete;
  ExtendedArithmetic& operator=(const ExtendedArithmetic&) = delete;

 private:
  unsigned short saved_;
#endif
};

// The largest finite number and the smallest normal one.
inline const Extended kLargestExtended = ExtendedFromFields({false, 0x7FFE, ~0ULL});
inline const Extended kSmallestNormalExtended = ExtendedFromFields({false, 1, ExtendedFields::kIntegerBit});

// The checks for any extended type. Operands are always finite, so the
// result alone tells the fault: NaN is an invalid operation, an infinity an
// overflow. The faulting result is never returned, so the caller stores
// nothing.
namespace checked {

template <typename Number>
Number Result(Number result) {
  if (IsNaN(result) || IsInfinite(result)) [[unlikely]]
    ThrowFloatingPointFault(IsNaN(result));
  return result;
}

template <typename Number>
Number Divide(Number a, Number b) {
  if (b == 0 && a != 0) throw EZeroDivide();
  return Result(a / b);
}

}  // namespace checked

inline Extended CheckedAdd(Extended a, Extended b) { return checked::Result(a + b); }
inline Extended CheckedSubtract(Extended a, Extended b) { return checked::Result(a - b); }
inline Extended CheckedMultiply(Extended a, Extended b) { return checked::Result(a * b); }
inline Extended CheckedDivide(Extended a, Extended b) { return checked::Divide(a, b); }
inline Extended CheckedSquareRoot(Extended a) { return checked::Result(SquareRoot(a)); }

}  // namespace pairstat
