#include "analysis/text_to_number.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "analysis/powers_of_ten.h"

namespace pairstat {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pieces of a valid text, or nothing when the text is invalid.
struct NumberText {
  bool negative = false;
  std::string_view digits;         // integer digits, the mark and fraction digits
  long long fractionDigits = 0;
  int exponent = 0;
};

std::optional<NumberText> SplitNumberText(std::string_view text, char decimalMark) {
  NumberText number;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };

  while (at(i) == ' ') ++i;
  if (at(i) == '+' || at(i) == '-') number.negative = at(i++) == '-';

  const std::size_t mantissaStart = i;
  while (IsDigit(at(i))) ++i;
  if (i < text.size() && text[i] == decimalMark) {
    ++i;
    const std::size_t fractionStart = i;
    while (IsDigit(at(i))) ++i;
    number.fractionDigits = static_cast<long long>(i - fractionStart);
  }
  if (i == mantissaStart) return std::nullopt;
  number.digits = text.substr(mantissaStart, i - mantissaStart);

  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool negativeExponent = false;
    if (at(i) == '+' || at(i) == '-') negativeExponent = at(i++) == '-';
    while (number.exponent < 500 && IsDigit(at(i))) number.exponent = number.exponent * 10 + (at(i++) - '0');
    if (negativeExponent) number.exponent = -number.exponent;
  }

  while (at(i) == ' ') ++i;
  if (i != text.size()) return std::nullopt;
  return number;
}

// v * 10^n (or v / 10^-n) through the three rounded factors, smallest first.
Extended ScaleByPowerOfTen(Extended v, long long n) {
  if (n <= -5120) return 0;
  const long long magnitude = n < 0 ? -n : n;
  const Extended factors[] = {
      PowerOfTenLow(magnitude % 32),
      PowerOfTenMiddle((magnitude / 32) % 16),
      PowerOfTenHigh(magnitude / 512),
  };
  for (Extended factor : factors) {
    if (factor == 1) continue;
    v = n > 0 ? v * factor : v / factor;
  }
  return v;
}

}  // namespace

Extended TextToNumber(std::string_view text, char decimalMark) {
  const std::string_view line = text;
  if (const auto zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);

  const std::optional<NumberText> number = SplitNumberText(text, decimalMark);
  if (!number) throw EConvertError(line);

  // While v stays below 2^64 every step is exact in the extended type, so
  // the first digits are gathered in an integer, to the same value.
  std::uint64_t head = 0;
  std::size_t i = 0;
  for (; i < number->digits.size(); ++i) {
    const char c = number->digits[i];
    if (!IsDigit(c)) continue;
    if (head > (UINT64_MAX - 9) / 10) break;
    head = head * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Once v has overflowed the text is invalid; the FPU is slow with
  // infinities, so the rest of a long line of digits is not gathered.
  Extended v = static_cast<Extended>(head);
  for (; i < number->digits.size(); ++i) {
    const char c = number->digits[i];
    if (!IsDigit(c)) continue;
    v = v * 10 + (c - '0');
    if (IsInfinite(v)) throw EConvertError(line);
  }
  v = ScaleByPowerOfTen(v, number->exponent - number->fractionDigits);
  if (IsInfinite(v)) throw EConvertError(line);
  return number->negative ? -v : v;
}

void SqueezeNumberText(std::string& text) {
  const std::size_t end = std::min(text.find('\0'), text.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < end;) {
    std::size_t run = 1;
    while (i + run < end && text[i + run] == text[i]) ++run;
    const bool squeezed = (text[i] == ' ' || text[i] == '0') && run > kRunKept;
    const std::size_t length = squeezed ? kRunKept : run;
    // kept <= i, so the copy runs forward over bytes already read.
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(i + length),
              text.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += length;
    i += run;
  }
  text.erase(kept, end - kept);
}

}  // namespace pairstat
