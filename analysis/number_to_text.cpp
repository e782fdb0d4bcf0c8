#include "analysis/number_to_text.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace pairstat {

namespace {

// The magnitude's digits rounded to 15 significant, trailing zeros removed,
// and the decimal exponent of the first digit.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits RoundedDigits(Extended magnitude) {
  // Scientific notation with 17 decimals: 18 significant digits, exactly
  // rounded, independent of the locale.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, 17);
  const std::string_view text(buffer, result.ptr - buffer);
  const std::size_t e = text.find('e');

  DecimalDigits rounded;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') rounded.digits += c;
  rounded.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

  const bool roundUp = rounded.digits[15] >= '5';
  rounded.digits.resize(15);
  if (roundUp) {
    int i = 14;
    while (i >= 0 && rounded.digits[i] == '9') rounded.digits[i--] = '0';
    if (i >= 0) {
      ++rounded.digits[i];
    } else {
      rounded.digits = "1";
      ++rounded.exponent;
    }
  }
  rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
  return rounded;
}

// A pseudo-denormal (exponent field 0 with the integer bit set) has the
// value of the normal number with exponent field 1, which is how the FPU
// reads it; the library's digit conversion decodes its fields literally, so
// it gets the normal encoding. Arithmetic never makes one, but any 80 bits
// may reach here.
Extended WithCanonicalEncoding(Extended value) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &value, sizeof bytes);
  const bool integerBit = (bytes[7] & 0x80) != 0;
  const bool exponentZero = bytes[8] == 0 && (bytes[9] & 0x7F) == 0;
  if (integerBit && exponentZero) bytes[8] = 1;
  std::memcpy(&value, bytes, sizeof bytes);
  return value;
}

}  // namespace

std::string NumberToText(Extended value, char decimalMark) {
  value = WithCanonicalEncoding(value);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return "INF";
  if (std::fabs(value) < LDBL_MIN) return "0";

  const auto [digits, k] = RoundedDigits(std::fabs(value));
  const int n = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";

  if (k >= 0 && k <= 14) {
    if (n <= k + 1) {
      text += digits + std::string(k + 1 - n, '0');
    } else {
      text += digits.substr(0, k + 1) + decimalMark + digits.substr(k + 1);
    }
  } else if (k >= -4 && k < 0) {
    text += "0" + std::string(1, decimalMark) + std::string(-k - 1, '0') + digits;
  } else {
    text += digits[0];
    if (n > 1) text += decimalMark + digits.substr(1);
    text += 'E' + std::to_string(k);
  }
  return text;
}

}  // namespace pairstat
