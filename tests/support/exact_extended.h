#pragma once
// An independent model of the 80-bit extended format on MPFR: 64-bit
// significand, the format's exponent range and gradual underflow, every
// operation rounded to nearest. Tests compare the core's results with it bit
// for bit.

#include <cstdint>  // before mpfr.h, for its uintmax_t functions
#include <mpfr.h>

#include <optional>
#include <string>

#include "analysis/extended.h"

namespace pairstat::testing {

// An MPFR number held in the extended format.
class ExactExtended {
 public:
  ExactExtended();
  explicit ExactExtended(Extended value);
  ExactExtended(const ExactExtended& other);
  ExactExtended& operator=(const ExactExtended& other);
  ~ExactExtended();

  static ExactExtended PowerOfTen(long k);  // 10^k rounded once

  ExactExtended operator+(const ExactExtended& other) const;
  ExactExtended operator-(const ExactExtended& other) const;
  ExactExtended operator*(const ExactExtended& other) const;
  ExactExtended operator/(const ExactExtended& other) const;
  ExactExtended SquareRoot() const;

  Extended ToExtended() const;
  bool IsInfinite() const { return mpfr_inf_p(value_) != 0; }

  friend Extended Nearest(const char* decimal);

 private:
  template <typename Operation>
  ExactExtended Apply(const ExactExtended& other, Operation operation) const;
  mpfr_t value_;
};

// The extended number nearest to a decimal ("12.3456", "1e-4000",
// "0x1p-16382"), on every machine.
Extended Nearest(const char* decimal);

// The text-to-number conversion's value computed on the model: the
// decimal digits gathered into one integer, then scaled by 10^scale through
// the three rounded factors (10^(s mod 32), 10^(32·((s div 32) mod 16)),
// 10^(512·(s div 512))); zero for a scale of -5120 or below. Nothing where
// the value overflows.
std::optional<Extended> ModelDecimalValue(const std::string& digits, long scale, bool negative);

// The 18 significant digits of |value| rounded exactly, and the decimal
// exponent of the first: 0.5 -> {"500000000000000000", -1}.
struct EighteenDigits {
  std::string digits;
  long exponent;
};
EighteenDigits ExactEighteenDigits(Extended value);

// The 80 bits of an extended number, for exact comparison (distinguishes
// -0 from 0 and compares NaNs by pattern).
std::string BitPattern(Extended value);

}  // namespace pairstat::testing
