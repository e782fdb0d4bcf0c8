#include "tests/support/soft_against_hardware.h"

#include <cstdio>
#include <cstring>

#include "analysis/extended.h"
#include "analysis/soft_extended.h"
#include "analysis/x87_extended.h"

namespace pairstat::testing {

namespace {

enum class Fault { kNone, kInvalid, kZeroDivide, kOverflow };

template <typename Check>
Fault FaultOf(Check check) {
  try {
    check();
    return Fault::kNone;
  } catch (const EInvalidOp&) {
    return Fault::kInvalid;
  } catch (const EZeroDivide&) {
    return Fault::kZeroDivide;
  } catch (const EOverflow&) {
    return Fault::kOverflow;
  }
}

const char* NameOf(Fault fault) {
  switch (fault) {
    case Fault::kNone: return "no fault";
    case Fault::kInvalid: return "invalid operation";
    case Fault::kZeroDivide: return "division by zero";
    case Fault::kOverflow: return "overflow";
  }
  return "";
}

std::string Show(const ExtendedFields& f) {
  char text[40];
  std::snprintf(text, sizeof text, "%c%04x:%016llx", f.sign ? '-' : '+', f.exponent,
                static_cast<unsigned long long>(f.significand));
  return text;
}

// The operation in either type, unchecked and checked.
template <typename Number>
Number Apply(Operation operation, Number a, Number b) {
  switch (operation) {
    case Operation::kAdd: return a + b;
    case Operation::kSubtract: return a - b;
    case Operation::kMultiply: return a * b;
    case Operation::kDivide: return a / b;
  }
  return a;
}

template <typename Number>
void ApplyChecked(Operation operation, Number a, Number b) {
  if (operation == Operation::kDivide) {
    checked::Divide(a, b);
  } else {
    checked::Result(Apply(operation, a, b));
  }
}

Difference Compared(const std::string& operands, const ExtendedFields& expected, const ExtendedFields& actual,
                    Fault expectedFault, Fault actualFault) {
  if (expected == actual && expectedFault == actualFault) return std::nullopt;
  return operands + ": hardware " + Show(expected) + " (" + NameOf(expectedFault) + "), software " + Show(actual) +
         " (" + NameOf(actualFault) + ")";
}

}  // namespace

Difference CompareArithmetic(Operation operation, const ExtendedFields& a, const ExtendedFields& b) {
  const long double x = X87FromFields(a), y = X87FromFields(b);
  const SoftExtended u = SoftExtended::FromFields(a), v = SoftExtended::FromFields(b);
  return Compared(Show(a) + " " + "+-*/"[static_cast<int>(operation)] + " " + Show(b),
                  FieldsOf(Apply(operation, x, y)), Apply(operation, u, v).Fields(),
                  FaultOf([&] { ApplyChecked(operation, x, y); }), FaultOf([&] { ApplyChecked(operation, u, v); }));
}

Difference CompareSquareRoot(const ExtendedFields& a) {
  const long double x = X87FromFields(a);
  const SoftExtended u = SoftExtended::FromFields(a);
  return Compared("sqrt " + Show(a), FieldsOf(SquareRoot(x)), SquareRoot(u).Fields(),
                  FaultOf([&] { checked::Result(SquareRoot(x)); }), FaultOf([&] { checked::Result(SquareRoot(u)); }));
}

Difference CompareComparisons(const ExtendedFields& a, const ExtendedFields& b) {
  const long double x = X87FromFields(a), y = X87FromFields(b);
  const SoftExtended u = SoftExtended::FromFields(a), v = SoftExtended::FromFields(b);
  const bool same = (x == y) == (u == v) && (x != y) == (u != v) && (x < y) == (u < v) && (x <= y) == (u <= v) &&
                    (x > y) == (u > v) && (x >= y) == (u >= v);
  if (same) return std::nullopt;
  return "comparing " + Show(a) + " and " + Show(b);
}

Difference CompareSignAndClass(const ExtendedFields& a) {
  const long double x = X87FromFields(a);
  const SoftExtended u = SoftExtended::FromFields(a);
  if (FieldsOf(-x) == (-u).Fields() && FieldsOf(Abs(x)) == Abs(u).Fields() && IsNaN(x) == IsNaN(u) &&
      IsInfinite(x) == IsInfinite(u))
    return std::nullopt;
  return "sign or class of " + Show(a);
}

Difference CompareToDouble(const ExtendedFields& a) {
  const double expected = ToDouble(X87FromFields(a));
  const double actual = ToDouble(SoftExtended::FromFields(a));
  if (std::memcmp(&expected, &actual, sizeof expected) == 0) return std::nullopt;
  char text[80];
  std::snprintf(text, sizeof text, ": hardware %a, software %a", expected, actual);
  return "double of " + Show(a) + text;
}

Difference CompareEighteenDigits(const ExtendedFields& a) {
  const EighteenDigits expected = RoundToEighteenDigits(X87FromFields(a));
  const EighteenDigits actual = RoundToEighteenDigits(SoftExtended::FromFields(a));
  if (expected.digits == actual.digits && expected.exponent == actual.exponent) return std::nullopt;
  const auto show = [](const EighteenDigits& d) {
    return std::string(d.digits.begin(), d.digits.end()) + "e" + std::to_string(d.exponent);
  };
  return "digits of " + Show(a) + ": hardware " + show(expected) + ", software " + show(actual);
}

}  // namespace pairstat::testing
