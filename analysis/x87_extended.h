#pragma once
// The hardware's extended type on x86: long double is the x87 80-bit format,
// stored little-endian in the first ten bytes. The operations every
// extended type offers, for long double.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "analysis/eighteen_digits.h"
#include "analysis/extended_format.h"

namespace pairstat {

inline ExtendedFields FieldsOf(long double value) {
  return FieldsFromBytes(reinterpret_cast<const unsigned char*>(&value));
}

inline long double X87FromFields(const ExtendedFields& fields) {
  long double value = 0;
  FieldsToBytes(fields, reinterpret_cast<unsigned char*>(&value));
  return value;
}

inline bool IsNaN(long double value) { return std::isnan(value); }
inline bool IsInfinite(long double value) { return std::isinf(value); }
inline long double Abs(long double value) { return std::fabs(value); }
inline long double SquareRoot(long double value) { return std::sqrt(value); }
inline double ToDouble(long double value) { return static_cast<double>(value); }

namespace x87 {

// Exactly rounded and independent of the locale, for every value, but slow:
// the library works in big numbers. Its conversion decodes the fields
// literally, so fields must not be a pseudo-denormal.
inline EighteenDigits RoundToEighteenDigitsByLibrary(const ExtendedFields& fields) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, X87FromFields(fields),
                                 std::chars_format::scientific, 17).ptr;
  // d.ddddddddddddddddde±x
  EighteenDigits rounded{};
  rounded.digits[0] = buffer[0];
  std::memcpy(rounded.digits.data() + 1, buffer + 2, 17);
  rounded.exponent = 0;
  std::from_chars(buffer + 20 + (buffer[20] == '+'), end, rounded.exponent);
  return rounded;
}

}  // namespace x87

// Exactly rounded and independent of the locale: in integers where they
// suffice, by the library elsewhere. A pseudo-denormal is first given the
// encoding of its value (exponent 1), as the FPU reads it.
inline EighteenDigits RoundToEighteenDigits(long double magnitude) {
  ExtendedFields fields = FieldsOf(magnitude);
  if (fields.exponent == 0 && fields.integerBit()) fields.exponent = 1;
  if (const std::optional<EighteenDigits> rounded = RoundToEighteenDigitsInIntegers(fields)) return *rounded;
  return x87::RoundToEighteenDigitsByLibrary(fields);
}

}  // namespace pairstat
