// TextToNumber on arbitrary bytes, under both decimal marks: no crash, no
// undefined behaviour, and every accepted text's value equal bit for bit to
// the same algorithm computed on the MPFR model of the extended format.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/exact_extended.h"
#include "tests/support/model_conversions.h"
#include "analysis/text_to_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // long texts only repeat the short ones' paths, slowly
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char mark : {'.', ','}) {
    const std::optional<pairstat::Extended> expected = pairstat::testing::ModelTextToNumber(text, mark);
    try {
      const pairstat::Extended value = pairstat::TextToNumber(text, mark);
      if (!expected || pairstat::testing::BitPattern(value) != pairstat::testing::BitPattern(*expected)) std::abort();
    } catch (const pairstat::EConvertError& failure) {
      if (expected || failure.line() != text) std::abort();
    }
  }
  return 0;
}
