#include "tests/support/exact_extended.h"

#include <cstring>

namespace pairstat::testing {

namespace {

constexpr mpfr_prec_t kPrecision = 64;

// MPFR writes x = m·2^e with 0.5 <= m < 1: the largest extended number is
// just below 2^16384, the smallest denormal is 2^-16445 = 0.5·2^-16444.
void UseExtendedRange() {
  mpfr_set_emax(16384);
  mpfr_set_emin(-16444);
}

}  // namespace

ExactExtended::ExactExtended() {
  UseExtendedRange();
  mpfr_init2(value_, kPrecision);
  mpfr_set_zero(value_, 1);
}

ExactExtended::ExactExtended(Extended value) : ExactExtended() { mpfr_set_ld(value_, value, MPFR_RNDN); }

ExactExtended::ExactExtended(const ExactExtended& other) : ExactExtended() {
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

ExactExtended& ExactExtended::operator=(const ExactExtended& other) {
  mpfr_set(value_, other.value_, MPFR_RNDN);
  return *this;
}

ExactExtended::~ExactExtended() { mpfr_clear(value_); }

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

Extended ExactExtended::ToExtended() const { return mpfr_get_ld(value_, MPFR_RNDN); }

std::optional<Extended> ModelDecimalValue(const std::string& digits, long scale, bool negative) {
  ExactExtended v;
  const ExactExtended ten(10);
  for (char c : digits) v = v * ten + ExactExtended(c - '0');
  if (v.IsInfinite()) return std::nullopt;
  if (scale > -5120) {
    const long magnitude = scale < 0 ? -scale : scale;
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
  mpfr_set_ld(copy, value < 0 ? -value : value, MPFR_RNDN);
  char* text = mpfr_get_str(nullptr, &exponent, 10, 18, copy, MPFR_RNDN);
  EighteenDigits result{text, static_cast<long>(exponent) - 1};
  mpfr_free_str(text);
  mpfr_clear(copy);
  return result;
}

std::string BitPattern(Extended value) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &value, 10);
  static const char* const kHex = "0123456789abcdef";
  std::string text;
  for (int i = 9; i >= 0; --i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

}  // namespace pairstat::testing
