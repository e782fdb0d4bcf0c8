#pragma once
// The number conversions computed independently of the core: the grammar
// of a number text read by hand and its value on the MPFR model, and the
// text of an 80-bit pattern from its fields and an exact decimal rounding.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/extended.h"

namespace pairstat::testing {

// The value TextToNumber must give for text under mark, or nothing where
// it must fail: blanks around, an optional sign, digits with at most one
// mark among them, an optional exponent; the value rounded on the model.
std::optional<Extended> ModelTextToNumber(std::string_view text, char mark);

// The text NumberToText must give for the 80 bits of value: "NAN" for NaNs
// and for unnormals (the FPU refuses them), "INF" for either infinity, "0"
// below the smallest normal; else the 18 exactly rounded digits cut to 15
// by the 16th, trailing zeros dropped, written in fixed notation where the
// first digit's exponent is -4 to 14 and as "d.dddEk" otherwise.
std::string ModelNumberToText(Extended value, char mark);

}  // namespace pairstat::testing
