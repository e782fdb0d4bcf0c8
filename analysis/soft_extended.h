#pragma once
// An extended number computed in software, bit for bit as the x87 FPU
// computes with its default settings: the 80-bit format's sign, 15-bit
// exponent and 64-bit significand with the explicit integer bit, gradual
// underflow through denormals, every operation rounded to nearest (ties to
// even) at 64 bits, overflow to infinity and the FPU's default NaN for an
// invalid operation. Arithmetic, square roots, powers of ten, rounding to
// double and decimal digits come from MPFR (soft_extended.cpp), which is
// exact; classification, comparison and sign changes work on the fields.
//
// It is Extended where the compiler has no 80-bit long double, and it is
// usable beside long double on x86, where the tests compare the two.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

#include "analysis/extended_format.h"

namespace pairstat {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0

  // Exact, as loading an integer or a double onto the FPU is.
  template <std::integral Integer>
  constexpr SoftExtended(Integer value);
  constexpr SoftExtended(double value);
  // A long double may be wider than this type; no silent rounding.
  SoftExtended(long double) = delete;

  static constexpr SoftExtended FromFields(const ExtendedFields& fields) {
    SoftExtended value;
    value.significand_ = fields.significand;
    value.signAndExponent_ = static_cast<std::uint16_t>((fields.sign ? 0x8000 : 0) | (fields.exponent & 0x7FFF));
    return value;
  }
  constexpr ExtendedFields Fields() const {
    return {(signAndExponent_ & 0x8000) != 0, static_cast<std::uint16_t>(signAndExponent_ & 0x7FFF), significand_};
  }

  // 10^k rounded once to the format.
  static SoftExtended PowerOfTen(unsigned k);

  explicit operator double() const { return ToDouble(*this); }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended SquareRoot(SoftExtended a);
  friend double ToDouble(SoftExtended a);
  friend EighteenDigits RoundToEighteenDigits(SoftExtended magnitude);

  friend constexpr SoftExtended operator-(SoftExtended a) {
    a.signAndExponent_ ^= 0x8000;
    return a;
  }
  friend constexpr SoftExtended Abs(SoftExtended a) {
    a.signAndExponent_ &= 0x7FFF;
    return a;
  }
  // Non-canonical patterns other than pseudo-denormals are invalid operands
  // to the FPU, so they count as NaN here.
  friend constexpr bool IsNaN(SoftExtended a) {
    const ExtendedFields f = a.Fields();
    if (f.exponent == ExtendedFields::kMaxExponent) return f.significand != ExtendedFields::kIntegerBit;
    return f.exponent != 0 && !f.integerBit();
  }
  friend constexpr bool IsInfinite(SoftExtended a) {
    const ExtendedFields f = a.Fields();
    return f.exponent == ExtendedFields::kMaxExponent && f.significand == ExtendedFields::kIntegerBit;
  }
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }
  friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);

 private:
  // The first ten bytes as the FPU stores the format on a little-endian
  // machine: significand, then sign and exponent.
  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// Declared here too, so that pairstat::IsNaN and the like name them for
// either type.
constexpr bool IsNaN(SoftExtended a);
constexpr bool IsInfinite(SoftExtended a);
constexpr SoftExtended Abs(SoftExtended a);
SoftExtended SquareRoot(SoftExtended a);
double ToDouble(SoftExtended a);
EighteenDigits RoundToEighteenDigits(SoftExtended magnitude);

inline ExtendedFields FieldsOf(SoftExtended value) { return value.Fields(); }

template <std::integral Integer>
constexpr SoftExtended::SoftExtended(Integer value) {
  static_assert(sizeof(Integer) <= sizeof(std::uint64_t));
  if (value == 0) return;
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  *this = FromFields({negative, static_cast<std::uint16_t>(ExtendedFields::kBias + 63 - shift), magnitude << shift});
}

constexpr SoftExtended::SoftExtended(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    *this = FromFields({negative, ExtendedFields::kMaxExponent, ExtendedFields::kIntegerBit | (fraction << 11)});
  } else if (exponent != 0) {
    *this = FromFields({negative, static_cast<std::uint16_t>(exponent - 1023 + ExtendedFields::kBias),
                        ExtendedFields::kIntegerBit | (fraction << 11)});
  } else if (fraction != 0) {
    // A double denormal, fraction·2^-1074, is a normal extended number.
    const int shift = std::countl_zero(fraction);
    *this = FromFields({negative, static_cast<std::uint16_t>(ExtendedFields::kBias + 63 - 1074 - shift),
                        fraction << shift});
  } else {
    *this = FromFields({negative, 0, 0});
  }
}

constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return std::partial_ordering::unordered;
  const ExtendedFields x = a.Fields(), y = b.Fields();
  const bool xZero = x.significand == 0, yZero = y.significand == 0;
  if (xZero && yZero) return std::partial_ordering::equivalent;
  // Sign and magnitude; a denormal's exponent 0 scales as 1 does, which
  // also gives a pseudo-denormal the value of its normal twin.
  const bool xNegative = x.sign && !xZero, yNegative = y.sign && !yZero;
  if (xNegative != yNegative) return xNegative ? std::partial_ordering::less : std::partial_ordering::greater;
  const auto scale = [](const ExtendedFields& f) { return f.exponent == 0 ? 1 : f.exponent; };
  std::partial_ordering magnitude = scale(x) != scale(y) ? scale(x) <=> scale(y) : x.significand <=> y.significand;
  if (xZero) magnitude = std::partial_ordering::less;
  if (yZero) magnitude = std::partial_ordering::greater;
  return xNegative ? 0 <=> magnitude : magnitude;
}

}  // namespace pairstat
