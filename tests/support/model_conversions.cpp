#include "tests/support/model_conversions.h"

#include <cstdint>  // before mpfr.h, for its intmax_t functions
#include <algorithm>

#include <mpfr.h>

#include "tests/support/exact_extended.h"

namespace pairstat::testing {

std::optional<Extended> ModelTextToNumber(std::string_view text, char mark) {
  text = text.substr(0, text.find('\0'));
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (at(i) == ' ') ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
  std::string digits;
  long fraction = 0;
  const std::size_t start = i;
  while (digit(at(i))) digits += at(i++);
  if (i < text.size() && text[i] == mark) {
    ++i;
    while (digit(at(i))) digits += at(i++), ++fraction;
  }
  if (i == start) return std::nullopt;
  long exponent = 0;
  if (at(i) == 'e' || at(i) == 'E') {
    ++i;
    bool minus = false;
    if (at(i) == '+' || at(i) == '-') minus = at(i++) == '-';
    while (exponent < 500 && digit(at(i))) exponent = exponent * 10 + (at(i++) - '0');
    if (minus) exponent = -exponent;
  }
  while (at(i) == ' ') ++i;
  if (i != text.size()) return std::nullopt;

  return ModelDecimalValue(digits, exponent - fraction, negative);
}

std::string ModelNumberToText(Extended value, char mark) {
  const ExtendedFields fields = FieldsOf(value);
  const std::uint64_t significand = fields.significand;
  const int exponentField = fields.exponent;
  const bool negative = fields.sign;
  const bool integerBit = fields.integerBit();
  if (exponentField == 0x7FFF) return integerBit && (significand << 1) == 0 ? "INF" : "NAN";
  if (exponentField != 0 && !integerBit) return "NAN";
  // Exponent field 0: a denormal ("0"), or with the integer bit a
  // pseudo-denormal, read as exponent field 1.
  if (!integerBit) return "0";
  const long binaryExponent = std::max(exponentField, 1) - 16383 - 63;

  mpfr_t exact;
  mpfr_init2(exact, 64);
  mpfr_set_uj_2exp(exact, significand, binaryExponent, MPFR_RNDN);
  mpfr_exp_t decimalExponent;
  char* eighteen = mpfr_get_str(nullptr, &decimalExponent, 10, 18, exact, MPFR_RNDN);
  std::string digits = eighteen;
  mpfr_free_str(eighteen);
  mpfr_clear(exact);

  long k = static_cast<long>(decimalExponent) - 1;
  // The 16th digit alone decides.
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    std::uint64_t fifteen = std::stoull(digits) + 1;
    if (fifteen == 1000000000000000ULL) fifteen /= 10, ++k;
    digits = std::to_string(fifteen);
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  const std::size_t n = digits.size();

  std::string text = negative ? "-" : "";
  if (k >= 0 && k <= 14) {
    const auto whole = static_cast<std::size_t>(k + 1);
    text += n <= whole ? digits + std::string(whole - n, '0') : digits.substr(0, whole) + mark + digits.substr(whole);
  } else if (k >= -4 && k < 0) {
    text += std::string("0") + mark + std::string(static_cast<std::size_t>(-k - 1), '0') + digits;
  } else {
    text += digits.substr(0, 1) + (n > 1 ? mark + digits.substr(1) : "") + "E" + std::to_string(k);
  }
  return text;
}

}  // namespace pairstat::testing
