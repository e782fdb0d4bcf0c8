#pragma once
// Converts one line of a sample file to an extended number.
//
// Accepted: spaces, one optional sign, digits, an optional decimal mark with
// digits, an optional exponent (E or e, optional sign, digits; digits are
// taken only while the exponent is below 500), spaces. At least one digit or
// the decimal mark must stand before the exponent. A zero byte ends the text.
//   "  12.5  " -> 12.5    "2e" -> 2     "." -> 0     "-0" -> -0
//   "1e500" -> 1E500      "1e5000", "1,5", "\t1", "" -> EConvertError
//
// The value is not correctly rounded: the digits are gathered into one
// extended integer and scaled by at most three rounded powers of ten, every
// step rounded to the extended format. Overflow makes the text invalid;
// underflow quietly gives a denormal or zero.

#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/extended.h"

namespace pairstat {

// Throws EConvertError, quoting the whole text, when it is not a number.
Extended TextToNumber(std::string_view text, char decimalMark);

// Shortens a long text without changing what TextToNumber makes of it:
// before the first zero byte, every run of more than kRunKept spaces or
// zeros is cut to kRunKept. A run that long is a number's leading spaces,
// trailing spaces or leading zeros (whose count only moves a value already
// below the smallest denormal), or it makes the text invalid. So a text
// with no longer runs and no zero byte in its first kLongestNumberText
// bytes is no number, whatever follows.
inline constexpr std::size_t kRunKept = 16 * 1024;
inline constexpr std::size_t kLongestNumberText = 5 * kRunKept + 5000;
void SqueezeNumberText(std::string& text);

}  // namespace pairstat
