#pragma once
// The powers of ten that scale a decimal number, each rounded to nearest in
// the extended format: by the compiler, which rounds decimal literals
// correctly, for the hardware's type; once by MPFR for the software type.

#include <array>
#include <cassert>
#include <cstddef>

#include "analysis/extended.h"

namespace pairstat {

namespace powers_of_ten {

#if PAIRSTAT_SOFT_EXTENDED
// 10^(step·k) for k = 0 .. N - 1.
template <std::size_t N>
std::array<Extended, N> Powers(unsigned step) {
  std::array<Extended, N> powers;
  for (std::size_t k = 0; k < N; ++k) powers[k] = SoftExtended::PowerOfTen(static_cast<unsigned>(step * k));
  return powers;
}
inline const std::array<Extended, 32> kLow = Powers<32>(1);
inline const std::array<Extended, 16> kMiddle = Powers<16>(32);
inline const std::array<Extended, 10> kHigh = Powers<10>(512);  // all that scales above -5120 need
#else
inline constexpr std::array<Extended, 32> kLow = {  // 10^k
    1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L,
    1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
    1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
    1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
inline constexpr std::array<Extended, 16> kMiddle = {  // 10^(32·k)
    1e0L, 1e32L, 1e64L, 1e96L, 1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
inline constexpr std::array<Extended, 10> kHigh = {  // 10^(512·k), all that scales above -5120 need
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};
#endif

template <std::size_t N>
Extended Pick(const std::array<Extended, N>& powers, long long k) {
  assert(k >= 0 && k < static_cast<long long>(N));
  return powers[static_cast<std::size_t>(k)];
}

}  // namespace powers_of_ten

inline Extended PowerOfTenLow(long long k) { return powers_of_ten::Pick(powers_of_ten::kLow, k); }
inline Extended PowerOfTenMiddle(long long k) { return powers_of_ten::Pick(powers_of_ten::kMiddle, k); }
inline Extended PowerOfTenHigh(long long k) { return powers_of_ten::Pick(powers_of_ten::kHigh, k); }

}  // namespace pairstat
