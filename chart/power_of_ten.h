#pragma once
// Powers of ten as doubles, correctly rounded: libm's pow is not on every
// system (MinGW's misses hundreds of exponents by up to 300 ulps).

#include <charconv>
#include <cmath>
#include <string>

namespace pairstat::chart {

// 10^exponent rounded to nearest: 0 below the smallest denormal, infinity
// beyond the largest double. The decimal reader of the C++ library rounds
// correctly, and "1e-5" is the power itself.
inline double PowerOfTen(int exponent) {
  const std::string text = "1e" + std::to_string(exponent);
  double power = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), power);
  if (error == std::errc::result_out_of_range) return exponent > 0 ? HUGE_VAL : 0;
  return power;
}

}  // namespace pairstat::chart
