/*
 * Computes in MPFR what the 80-bit extended format gives when rounding to nearest, ties to even. A
 * value enters by its bit fields, goes through operations that each round to the format, and
 * leaves by its fields again. MPFR keeps the exponent range outside its numbers, so the default
 * constructor, to which the others delegate, sets it before a result is computed.
 */
#include "tests/support/exact_extended.h"

#include <algorithm>
#include <cstdio>

namespace pairstat::testing {

namespace {

constexpr mpfr_prec_t kPrecision = 64;

// MPFR writes x = m·2^e with 0.5 <= m < 1: the largest extended number is
// just below 2^16384, the smallest denormal is 2^-16445 = 0.5·2^-16444.
void UseExtendedRange() {
  mpfr_set_emax(16384);
  mpfr_set_emin(-16444);
}

// The fields' value, significand·2^(exponent - 16383 - 63), exactly.
void SetFromFields(mpfr_t number, const ExtendedFields& f) {
  if (f.exponent == ExtendedFields::kMaxExponent) {
    if (f.fraction() == 0) {
      mpfr_set_inf(number, f.sign ? -1 : 1);
    } else {
      mpfr_set_nan(number);
    }
    return;
  }
  // A denormal's exponent field is 0, but its unit is that of field 1: 1 - 16383 - 63 = -16445.
  const long scale = std::max<long>(f.exponent, 1) - ExtendedFields::kBias - 63;
  mpfr_set_uj_2exp(number, f.significand, scale, MPFR_RNDN);
  // Set apart from the magnitude, so that a zero keeps its minus.
  mpfr_setsign(number, number, f.sign, MPFR_RNDN);
}

// The fields of a number already in the format.
ExtendedFields FieldsFrom(const mpfr_t number) {
  const bool sign = mpfr_signbit(number) != 0;
  if (mpfr_nan_p(number)) return {true, ExtendedFields::kMaxExponent, 0xC000000000000000ULL};
  if (mpfr_inf_p(number)) return {sign, ExtendedFields::kMaxExponent, ExtendedFields::kIntegerBit};
  if (mpfr_zero_p(number)) return {sign, 0, 0};
  // |x| = m·2^e with 0.5 <= m < 1; a denormal's significand counts in units
  // of 2^-16445.
  const long biased = mpfr_get_exp(number) + ExtendedFields::kBias - 1;
  // For 1.0 MPFR's exponent is 1, so biased is 16383, the unit 2^-63 and the bits 2^63. For
  // 2^-16445 biased is -62, stored as 0, and the bits are 1.
  const long unitExponent = biased >= 1 ? biased - ExtendedFields::kBias - 63 : -16445;
  mpfr_t significand;
  mpfr_init2(significand, 64);
  mpfr_abs(significand, number, MPFR_RNDN);
  mpfr_mul_2si(significand, significand, -unitExponent, MPFR_RNDN);
  const std::uint64_t bits = mpfr_get_uj(significand, MPFR_RNDN);
  mpfr_clear(significand);
  return {sign, static_cast<std::uint16_t>(std::max<long>(biased, 0)), bits};
}

}  // namespace

ExactExtended::ExactExtended() {
  UseExtendedRange();
  mpfr_init2(value_, kPrecision);
  mpfr_set_zero(value_, 1);
}

ExactExtended::ExactExtended(Extended value) : ExactExtended() { SetFromFields(value_, FieldsOf(value)); }

ExactExtended::ExactExtended(const ExactExtended& other) : ExactExtended() {
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

ExactExtended& ExactExtended::operator=(const ExactExtended& other) {
  mpfr_set(value_, other.value_, MPFR_RNDN);
  return *this;
}

ExactExtended::~ExactExtended() { mpfr_clear(value_); }

// k must not be negative, as the cast would make it huge. Powers up to 10^27 are exact.
ExactExtended ExactExtended::PowerOfTen(long k) {
  ExactExtended result;
  const int ternary = mpfr_ui_pow_ui(result.value_, 10, static_cast<unsigned long>(k), MPFR_RNDN);
  mpfr_subnormalize(result.value_, ternary, MPFR_RNDN);
  return result;
}

template <typename Operation>
ExactExtended ExactExtended::Apply(const ExactExtended& other, Operation operation) const {
  ExactExtended result;
  const int ternary = operation(result.value_, value_, other.value_, MPFR_RNDN);
  // Below 2^-16382 fewer than 64 bits remain. The ternary value tells which way the first rounding
  // went, so this second one ends where a single rounding would.
  mpfr_subnormalize(result.value_, ternary, MPFR_RNDN);
  return result;
}

ExactExtended ExactExtended::operator+(const ExactExtended& other) const { return Apply(other, mpfr_add); }
ExactExtended ExactExtended::operator-(const ExactExtended& other) const { return Apply(other, mpfr_sub); }
ExactExtended ExactExtended::operator*(const ExactExtended& other) const { return Apply(other, mpfr_mul); }
ExactExtended ExactExtended::operator/(const ExactExtended& other) const { return Apply(other, mpfr_div); }

ExactExtended ExactExtended::SquareRoot() const {
  ExactExtended result;
  const int ternary = mpfr_sqrt(result.value_, value_, MPFR_RNDN);
  mpfr_subnormalize(result.value_, ternary, MPFR_RNDN);
  return result;
}

Extended ExactExtended::ToExtended() const { return ExtendedFromFields(FieldsFrom(value_)); }

Extended Nearest(const char* decimal) {
  ExactExtended result;
  const int ternary = mpfr_set_str(result.value_, decimal, 0, MPFR_RNDN);
  mpfr_subnormalize(result.value_, ternary, MPFR_RNDN);
  return result.ToExtended();
}

std::optional<Extended> ModelDecimalValue(const std::string& digits, long scale, bool negative) {
  ExactExtended v;
  const ExactExtended ten(10);
  // Product and sum each round, so a long string may miss its nearest value.
  for (char c : digits) v = v * ten + ExactExtended(c - '0');
  // Tested before scaling, or a scale of -5120 or less would turn an overflow into zero.
  if (v.IsInfinite()) return std::nullopt;
  if (scale > -5120) {
    const long magnitude = scale < 0 ? -scale : scale;
    // Scale 1000 gives 8, 480 and 512. Each step rounds, so another split or order could change
    // the last bit.
    for (long exponent : {magnitude % 32, 32 * ((magnitude / 32) % 16), 512 * (magnitude / 512)}) {
      if (exponent == 0) continue;
      const ExactExtended factor = ExactExtended::PowerOfTen(exponent);
      v = scale > 0 ? v * factor : v / factor;
    }
  } else {
    v = ExactExtended();
  }
  if (v.IsInfinite()) return std::nullopt;
  const Extended value = v.ToExtended();
  return negative ? -value : value;
}

EighteenDigits ExactEighteenDigits(Extended value) {
  mpfr_exp_t exponent;
  mpfr_t copy;
  mpfr_init2(copy, kPrecision);
  SetFromFields(copy, FieldsOf(Abs(value)));
  char* text = mpfr_get_str(nullptr, &exponent, 10, 18, copy, MPFR_RNDN);
  // MPFR's digits follow the point, as in 0.75·10^1 for 7.5; one less gives the exponent for
  // 7.5·10^0.
  EighteenDigits result{text, static_cast<long>(exponent) - 1};
  mpfr_free_str(text);
  mpfr_clear(copy);
  return result;
}

std::string BitPattern(Extended value) {
  const ExtendedFields f = FieldsOf(value);
  // Sign and exponent take four digits, the significand sixteen: 1.0 gives 3fff8000000000000000.
  char text[32];
  std::snprintf(text, sizeof text, "%04x%016llx", (f.sign ? 0x8000u : 0u) | f.exponent,
                static_cast<unsigned long long>(f.significand));
  return text;
}

}  // namespace pairstat::testing
