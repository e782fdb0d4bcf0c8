#pragma once
// The hardware's extended type on x86: long double is the x87 80-bit format,
// stored little-endian in the first ten bytes. The operations every
// extended type offers, for long double.

#include <algorithm>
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

// The x87 control word: precision (bits 8 and 9), rounding (10 and 11) and
// the exception masks (0 to 5) of the calling thread's floating-point unit.
// A thread does not always start with the extended precision: Windows
// starts its threads with a 53-bit significand (0x027F), and a library may
// set any word.
inline constexpr unsigned short kExtendedControlWord = 0x037F;  // 64 bits, to nearest, all masked

inline unsigned short ControlWord() {
  unsigned short word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

// The memory clobber keeps loads of the operands after the change.
inline void SetControlWord(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }

// Exactly rounded for every value, but slow: the library works in big
// numbers. Its conversion decodes the fields literally, so fields must not
// be a pseudo-denormal. Some C++ libraries write the C locale's decimal
// mark here (MinGW's, after setlocale), so only digits and the exponent
// are read.
inline EighteenDigits RoundToEighteenDigitsByLibrary(const ExtendedFields& fields) {
  char buffer[64];
  const char* const end = std::to_chars(buffer, buffer + sizeof buffer, X87FromFields(fields),
                                        std::chars_format::scientific, 17).ptr;
  // d<mark>ddddddddddddddddde±x
  EighteenDigits rounded{};
  const char* c = buffer;
  for (std::size_t i = 0; i < rounded.digits.size(); ++c)
    if (*c >= '0' && *c <= '9') rounded.digits[i++] = *c;
  c = std::find(c, end, 'e') + 1;
  rounded.exponent = 0;
  std::from_chars(c + (*c == '+'), end, rounded.exponent);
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
