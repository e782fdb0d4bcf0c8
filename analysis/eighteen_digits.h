#pragma once
// The rounding of a magnitude to 18 significant digits in 128-bit integers,
// for either extended type: exact and quick where the integers hold the
// value, which covers the report's usual magnitudes; the types round the
// rest in big numbers.

#include <array>
#include <cstdint>
#include <optional>

#include "analysis/extended_format.h"

namespace pairstat {

namespace eighteen_digits {

using Wide = unsigned __int128;

// 10^0 .. 10^38, every one below 2^127.
inline constexpr auto kWidePowersOfTen = [] {
  std::array<Wide, 39> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

}  // namespace eighteen_digits

// The magnitude of fields (finite and not zero) rounded
// exactly to 18 significant digits, for the magnitudes from about 0.01 to
// 2^127 where the scaled significand fits 128 bits: the value m·2^e times
// 10^(17-k), rounded to nearest with ties to even, is the integer of the 18
// digits. Nothing elsewhere.
inline std::optional<EighteenDigits> RoundToEighteenDigitsInIntegers(const ExtendedFields& fields) {
  // Denormals lie far below; unnormals are no numbers.
  if (fields.exponent == 0 || !fields.integerBit()) return std::nullopt;
  constexpr std::uint64_t kSmallest18Digits = 100'000'000'000'000'000;
  constexpr std::uint64_t kLargest18Digits = 10 * kSmallest18Digits - 1;
  using eighteen_digits::kWidePowersOfTen;
  using eighteen_digits::Wide;
  const int e = fields.exponent - ExtendedFields::kBias - 63;
  const Wide m = fields.significand;
  // Beyond these the integers cannot hold the value (see below).
  if (e + 63 < -8 || e + 63 > 127) return std::nullopt;
  // The value lies in [2^(e+63), 2^(e+64)), so k is floor((e+63)·log10 2)
  // or one more; 78913 / 2^18 is log10 2 closely enough for |e+63| < 1650.
  int k = ((e + 63) * 78913) >> 18;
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

}  // namespace pairstat
