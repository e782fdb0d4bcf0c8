#include "analysis/number_to_text.h"

#include <charconv>

namespace pairstat {

namespace {

constexpr int kShownDigits = 15;

// The magnitude's digits rounded to 15 significant, trailing zeros removed
// (d1 .. dn, n at least 1), and the decimal exponent of the first digit.
struct DecimalDigits {
  std::array<char, 18> digits;
  int count;
  int exponent;
};

DecimalDigits RoundedDigits(Extended magnitude) {
  const EighteenDigits exact = RoundToEighteenDigits(magnitude);
  DecimalDigits rounded{exact.digits, kShownDigits, exact.exponent};
  // The 16th digit alone decides.
  if (rounded.digits[kShownDigits] >= '5') {
    int i = kShownDigits - 1;
    while (i >= 0 && rounded.digits[static_cast<std::size_t>(i)] == '9') rounded.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++rounded.digits[static_cast<std::size_t>(i)];
    } else {
      rounded.digits[0] = '1';
      ++rounded.exponent;
    }
  }
  while (rounded.count > 1 && rounded.digits[static_cast<std::size_t>(rounded.count - 1)] == '0') --rounded.count;
  return rounded;
}

}  // namespace

std::string NumberToText(Extended value, char decimalMark) {
  if (IsNaN(value)) return "NAN";
  if (IsInfinite(value)) return "INF";
  if (Abs(value) < kSmallestNormalExtended) return "0";

  const DecimalDigits rounded = RoundedDigits(Abs(value));
  const char* const digits = rounded.digits.data();
  const int n = rounded.count, k = rounded.exponent;
  // At most a sign, 15 digits, the mark and an exponent E-4951: 23 bytes.
  char text[32];
  char* out = text;
  const auto put = [&out](const char* from, int count) {
    for (int i = 0; i < count; ++i) *out++ = from[i];
  };
  const auto putZeros = [&out](int count) {
    for (int i = 0; i < count; ++i) *out++ = '0';
  };
  if (value < 0) *out++ = '-';
  if (k >= 0 && k <= 14) {
    if (n <= k + 1) {
      put(digits, n);
      putZeros(k + 1 - n);
    } else {
      put(digits, k + 1);
      *out++ = decimalMark;
      put(digits + k + 1, n - k - 1);
    }
  } else if (k >= -4 && k < 0) {
    *out++ = '0';
    *out++ = decimalMark;
    putZeros(-k - 1);
    put(digits, n);
  } else {
    *out++ = digits[0];
    if (n > 1) {
      *out++ = decimalMark;
      put(digits + 1, n - 1);
    }
    *out++ = 'E';
    out = std::to_chars(out, text + sizeof text, k).ptr;
  }
  return std::string(text, out);
}

}  // namespace pairstat
