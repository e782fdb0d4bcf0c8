// NumberToText on arbitrary 80-bit patterns: 1 to 23 characters of the
// allowed forms only, and reading the text back gives the value within the
// 15-digit rounding.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/number_to_text.h"
#include "analysis/text_to_number.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -?D+(.D+)?(E-?D+)? with no leading zero but a lone "0", no trailing zero
// after the mark; or INF, NAN.
bool HasAllowedForm(const std::string& text, char mark) {
  if (text == "INF" || text == "NAN" || text == "0") return true;
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t integerStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t integerDigits = i - integerStart;
  if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) return false;
  if (i < text.size() && text[i] == mark) {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == fractionStart || text[i - 1] == '0') return false;
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponentStart || text[exponentStart] == '0') return false;
  }
  return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  const pairstat::Extended value = pairstat::ExtendedFromFields(pairstat::FieldsFromBytes(data));
  const char mark = size > 10 && (data[10] & 1) ? ',' : '.';
  const std::string text = pairstat::NumberToText(value, mark);
  if (text.empty() || text.size() > 23 || !HasAllowedForm(text, mark)) std::abort();

  if (pairstat::IsNaN(value) || pairstat::IsInfinite(value) || pairstat::Abs(value) < pairstat::kSmallestNormalExtended)
    return 0;
  const pairstat::Extended back = pairstat::TextToNumber(text, mark);
  // Half a unit in the 15th digit, and a little for the reading's own rounding.
  if (pairstat::Abs(back - value) > pairstat::Abs(value) * 5.1e-15) std::abort();
  return 0;
}
