#include "analysis/number_to_text.h"

namespace pairstat {

namespace {

// The magnitude's digits rounded to 15 significant, trailing zeros removed,
// and the decimal exponent of the first digit.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits RoundedDigits(Extended magnitude) {
  const EighteenDigits exact = RoundToEighteenDigits(magnitude);
  DecimalDigits rounded{std::string(exact.digits.begin(), exact.digits.end()), exact.exponent};

  const bool roundUp = rounded.digits[15] >= '5';
  rounded.digits.resize(15);
  if (roundUp) {
    // i: one past the digit the carry has reached.
    std::size_t i = 15;
    while (i > 0 && rounded.digits[i - 1] == '9') rounded.digits[--i] = '0';
    if (i > 0) {
      ++rounded.digits[i - 1];
    } else {
      rounded.digits = "1";
      ++rounded.exponent;
    }
  }
  rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
  return rounded;
}

}  // namespace

std::string NumberToText(Extended value, char decimalMark) {
  if (IsNaN(value)) return "NAN";
  if (IsInfinite(value)) return "INF";
  if (Abs(value) < kSmallestNormalExtended) return "0";

  const auto [digits, k] = RoundedDigits(Abs(value));
  const std::size_t n = digits.size();
  std::string text = value < 0 ? "-" : "";

  if (k >= 0 && k <= 14) {
    // The digits before the decimal mark.
    const auto whole = static_cast<std::size_t>(k + 1);
    if (n <= whole) {
      text += digits + std::string(whole - n, '0');
    } else {
      text += digits.substr(0, whole) + decimalMark + digits.substr(whole);
    }
  } else if (k >= -4 && k < 0) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) when
    // a literal is prepended to a temporary string.
    text += '0';
    text += decimalMark;
    text.append(static_cast<std::size_t>(-k - 1), '0');
    text += digits;
  } else {
    text += digits[0];
    if (n > 1) text += decimalMark + digits.substr(1);
    text += 'E' + std::to_string(k);
  }
  return text;
}

}  // namespace pairstat
