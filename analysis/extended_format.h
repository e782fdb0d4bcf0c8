#pragma once
// The 80-bit extended format as fields: a sign, a 15-bit exponent biased by
// 16383, and a 64-bit significand whose top bit is the explicit integer bit.
//   normal     exponent 1 .. 32766, integer bit set
//   denormal   exponent 0, integer bit clear (zero when the fraction is 0 too)
//   infinity   exponent 32767, integer bit set, fraction 0; NaN: fraction not 0
// Every other pattern is non-canonical: the hardware reads a "pseudo-denormal"
// (exponent 0, integer bit set) as the normal number with exponent 1, and
// treats the rest as invalid operands.

#include <array>
#include <cstdint>

namespace pairstat {

struct ExtendedFields {
  static constexpr int kBias = 16383;
  // The sign and the exponent share the format's top 16 bits.
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint16_t kMaxExponent = kExponentMask;
  static constexpr std::uint64_t kIntegerBit = 1ULL << 63;
  // The fraction's top bit, set in a quiet NaN.
  static constexpr std::uint64_t kQuietBit = 1ULL << 62;

  bool sign = false;
  std::uint16_t exponent = 0;  // 15 bits
  std::uint64_t significand = 0;  // the integer bit (bit 63) and the 63-bit fraction

  constexpr bool integerBit() const { return (significand & kIntegerBit) != 0; }
  constexpr std::uint64_t fraction() const { return significand & ~kIntegerBit; }

  friend constexpr bool operator==(const ExtendedFields&, const ExtendedFields&) = default;
};

// The fields of the format as it lies in memory: ten bytes, little-endian,
// the significand first, then the sign and the exponent.
inline ExtendedFields FieldsFromBytes(const unsigned char* bytes) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  for (int i = 7; i >= 0; --i) significand = significand << 8 | bytes[i];
  signAndExponent = static_cast<std::uint16_t>(bytes[9] << 8 | bytes[8]);
  return {(signAndExponent & ExtendedFields::kSignBit) != 0,
          static_cast<std::uint16_t>(signAndExponent & ExtendedFields::kExponentMask), significand};
}

inline void FieldsToBytes(const ExtendedFields& fields, unsigned char* bytes) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(fields.significand >> (8 * i));
  bytes[8] = static_cast<unsigned char>(fields.exponent);
  bytes[9] = static_cast<unsigned char>((fields.exponent >> 8) | (fields.sign ? 0x80 : 0));
}

// The magnitude of a finite non-zero number rounded to nearest at 18
// significant decimal digits: D1 .. D18 (D1 not 0) and the decimal exponent
// k of D1, so that the magnitude is about D1.D2..D18 × 10^k.
struct EighteenDigits {
  std::array<char, 18> digits;
  int exponent;
};

}  // namespace pairstat
