// TextToNumber on arbitrary bytes, under both decimal marks: no crash, no
// undefined behaviour, and every accepted text's value equal bit for bit to
// the same algorithm computed on the MPFR model of the extended format.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/exact_extended.h"
#include "analysis/text_to_number.h"

namespace {

using pairstat::Extended;

// The independent reading: the text split by the grammar, then gathered and
// scaled on the model.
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

  return pairstat::testing::ModelDecimalValue(digits, exponent - fraction, negative);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // long texts only repeat the short ones' paths, slowly
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char mark : {'.', ','}) {
    const std::optional<Extended> expected = ModelTextToNumber(text, mark);
    try {
      const Extended value = pairstat::TextToNumber(text, mark);
      if (!expected || pairstat::testing::BitPattern(value) != pairstat::testing::BitPattern(*expected)) std::abort();
    } catch (const pairstat::EConvertError& failure) {
      if (expected || failure.line() != text) std::abort();
    }
  }
  return 0;
}
