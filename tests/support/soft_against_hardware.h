#pragma once
// One operation on the same operands in the x87 hardware's long double and
// in SoftExtended: each check returns nothing when the two agree bit for bit
// and fault for fault, else a description of the difference.

#include <optional>
#include <string>

#include "analysis/extended_format.h"

namespace pairstat::testing {

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

using Difference = std::optional<std::string>;

// The result's bits and the fault the checked operation raises.
Difference CompareArithmetic(Operation operation, const ExtendedFields& a, const ExtendedFields& b);
Difference CompareSquareRoot(const ExtendedFields& a);
// == != < <= > >= on a pair.
Difference CompareComparisons(const ExtendedFields& a, const ExtendedFields& b);
// Negation, magnitude, NaN and infinity tests.
Difference CompareSignAndClass(const ExtendedFields& a);
Difference CompareToDouble(const ExtendedFields& a);
// The magnitude of a finite non-zero a.
Difference CompareEighteenDigits(const ExtendedFields& a);

}  // namespace pairstat::testing
