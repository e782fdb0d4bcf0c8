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

// The fields of a double's bits: sign, 11-bit exponent biased by 1023,
// 52-bit fraction.
struct DoubleBits {
  static constexpr int kSignShift = 63;
  static constexpr int kExponentShift = 52;
  static constexpr std::uint64_t kExponentMask = 0x7FF;  // after the shift; all ones: infinity or NaN
  static constexpr int kBias = 1023;
  static constexpr int kFractionBits = 52;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << (kFractionBits - 1);
  // A denormal (exponent 0) is its fraction times 2^kDenormalScale.
  static constexpr int kDenormalScale = 1 - kBias - kFractionBits;
  // A double's fraction lies this many bits below the extended fraction's
  // top, which is just below the integer bit.
  static constexpr int kToExtendedShift = 63 - kFractionBits;
};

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
    value.signAndExponent_ = static_cast<std::uint16_t>((fields.sign ? ExtendedFields::kSignBit : 0) |
                                                        (fields.exponent & ExtendedFields::kExponentMask));
    return value;
  }
  constexpr ExtendedFields Fields() const {
    return {(signAndExponent_ & ExtendedFields::kSignBit) != 0,
            static_cast<std::uint16_t>(signAndExponent_ & ExtendedFields::kExponentMask), significand_};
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
    a.signAndExponent_ ^= ExtendedFields::kSignBit;
    return a;
  }
  friend constexpr SoftExtended Abs(SoftExtended a) {
    a.signAndExponent_ &= ExtendedFields::kExponentMask;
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
  const bool negative = (bits >> DoubleBits::kSignShift) != 0;
  const auto exponent = static_cast<int>((bits >> DoubleBits::kExponentShift) & DoubleBits::kExponentMask);
  const std::uint64_t fraction = bits & DoubleBits::kFractionMask;
  const std::uint64_t significand = ExtendedFields::kIntegerBit | (fraction << DoubleBits::kToExtendedShift);
  if (exponent == static_cast<int>(DoubleBits::kExponentMask)) {
    *this = FromFields({negative, ExtendedFields::kMaxExponent, significand});
  } else if (exponent != 0) {
    *this = FromFields({negative, static_cast<std::uint16_t>(exponent - DoubleBits::kBias + ExtendedFields::kBias),
                        significand});
  } else if (fraction != 0) {
    // A double denormal, fraction·2^-1074, is a normal extended number.
    const int shift = std::countl_zero(fraction);
    *this = FromFields({negative, static_cast<std::uint16_t>(ExtendedFields::kBias + 63 + DoubleBits::kDenormalScale - shift),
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
