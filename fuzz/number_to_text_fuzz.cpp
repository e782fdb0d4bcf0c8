// NumberToText on arbitrary 80-bit patterns: exactly the text of the model
// (the 18 exactly rounded digits cut to 15 by the 16th, fixed notation for
// first-digit exponents -4 to 14, else the exponent form; NAN, INF and 0
// for the patterns that have no digits), and reading the text back gives
// the value within the 15-digit rounding.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/number_to_text.h"
#include "analysis/text_to_number.h"
#include "tests/support/model_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  const pairstat::Extended value = pairstat::ExtendedFromFields(pairstat::FieldsFromBytes(data));
  const char mark = size > 10 && (data[10] & 1) ? ',' : '.';
  const std::string text = pairstat::NumberToText(value, mark);
  if (text != pairstat::testing::ModelNumberToText(value, mark)) std::abort();

  if (pairstat::IsNaN(value) || pairstat::IsInfinite(value) || pairstat::Abs(value) < pairstat::kSmallestNormalExtended)
    return 0;
  const pairstat::Extended back = pairstat::TextToNumber(text, mark);
  // Half a unit in the 15th digit, and a little for the reading's own rounding.
  if (pairstat::Abs(back - value) > pairstat::Abs(value) * 5.1e-15) std::abort();
  return 0;
}
