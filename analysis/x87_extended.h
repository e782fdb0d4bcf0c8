#pragma once
// The hardware's extended type on x86: long double is the x87 80-bit format,
// stored little-endian in the first ten bytes. The operations every
// extended type offers, for long double.

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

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

using Wide = unsigned __int128;

// 10^0 .. 10^38, every one below 2^127.
inline constexpr auto kWidePowersOfTen = [] {
  std::array<Wide, 39> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The same rounding, exactly, in 128-bit integers, for the magnitudes from
// about 0.01 to 2^127 where the scaled significand fits: the value m·2^e
// times 10^(17-k), rounded to nearest with ties to even (as the library
// rounds), is the integer of the 18 digits. Nothing elsewhere.
inline std::optional<EighteenDigits> RoundToEighteenDigitsInIntegers(const ExtendedFields& fields) {
  if (fields.exponent == 0) return std::nullopt;
  constexpr std::uint64_t kSmallest18Digits = 100'000'000'000'000'000;
  constexpr std::uint64_t kLargest18Digits = 10 * kSmallest18Digits - 1;
  const int e = fields.exponent - ExtendedFields::kBias - 63;
  const Wide m = fields.significand;
  // The value lies in [2^(e+63), 2^(e+64)), so k is this or one more.
  int k = static_cast<int>(std::floor((e + 63) * 0.30102999566398119521));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 17 - k;
    // The value·10^s is q + rest/whole, and rest < whole <= 2^127.
    Wide q, rest, whole;
    if (s >= 0) {
      // Here the value is below 10^18 < 2^63, so e < 0.
      if (s > 19 || e >= 0 || -e > 127) return std::nullopt;
      const Wide product = m * kWidePowersOfTen[static_cast<std::size_t>(s)];
      whole = Wide(1) << -e;
      q = product >> -e;
      rest = product & (whole - 1);
    } else {
      // Here the value is at least 10^18, so e > -5.
      if (-s >= static_cast<int>(kWidePowersOfTen.size()) || e > 63 || e < -4) return std::nullopt;
      const Wide power = kWidePowersOfTen[static_cast<std::size_t>(-s)];
      whole = e >= 0 ? power : power << -e;
      const Wide numerator = e >= 0 ? m << e : m;
      q = numerator / whole;
      rest = numerator % whole;
    }
    if (q < kSmallest18Digits) {
      --k;
      continue;
    }
    if (q > kLargest18Digits) {
      ++k;
      continue;
    }
    if (2 * rest > whole || (2 * rest == whole && (q & 1) != 0)) ++q;
    if (q > kLargest18Digits) {
      q = kSmallest18Digits;
      ++k;
    }
    EighteenDigits rounded{};
    auto digits = static_cast<std::uint64_t>(q);
    for (std::size_t i = rounded.digits.size(); i-- > 0; digits /= 10) rounded.digits[i] = static_cast<char>('0' + digits % 10);
    rounded.exponent = k;
    return rounded;
  }
  return std::nullopt;
}

}  // namespace x87

// Exactly rounded and independent of the locale: in integers where they
// suffice, by the library elsewhere. A pseudo-denormal is first given the
// encoding of its value (exponent 1), as the FPU reads it.
inline EighteenDigits RoundToEighteenDigits(long double magnitude) {
  ExtendedFields fields = FieldsOf(magnitude);
  if (fields.exponent == 0 && fields.integerBit()) fields.exponent = 1;
  if (const std::optional<EighteenDigits> rounded = x87::RoundToEighteenDigitsInIntegers(fields)) return *rounded;
  return x87::RoundToEighteenDigitsByLibrary(fields);
}

}  // namespace pairstat
