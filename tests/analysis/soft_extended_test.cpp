// The software extended type against the x87 hardware, bit for bit and
// fault for fault: every operation on a million random operand pairs drawn
// from every class of the format, and the conversions the program uses.

#include "analysis/soft_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "analysis/x87_extended.h"
#include "tests/support/soft_against_hardware.h"

namespace pairstat {
namespace {

constexpr int kPairs = 1'000'000;
constexpr std::uint64_t kTop = ExtendedFields::kIntegerBit;
constexpr std::uint16_t kMaxFinite = ExtendedFields::kMaxExponent - 1;

struct Operands {
  ExtendedFields a, b;
};

// Canonical operands from every class: zeros, denormals, the ends of the
// normal range, values near 1, short significands, infinities and NaNs;
// and pairs built to cancel, to round to a tie, to overflow or to underflow.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  ExtendedFields Any() {
    const bool sign = Below(2) == 1;
    switch (Below(20)) {
      case 0: return {sign, 0, 0};
      case 1: case 2: return {sign, 0, random_() >> (1 + Below(63))};
      case 3: return {sign, static_cast<std::uint16_t>(1 + Below(2)), Below(4) == 0 ? kTop : random_() | kTop};
      case 4:
        return {sign, static_cast<std::uint16_t>(kMaxFinite - Below(2)), Below(4) == 0 ? ~0ULL : random_() | kTop};
      case 5: case 6: case 7: return {sign, static_cast<std::uint16_t>(1 + Below(kMaxFinite)), random_() | kTop};
      case 8: case 9: return {sign, Exponent(ExtendedFields::kBias, 70), ShortSignificand()};
      case 10: return {sign, ExtendedFields::kMaxExponent, kTop};
      case 11: return {sign, ExtendedFields::kMaxExponent, kTop | (random_() >> (1 + Below(2)) | 1)};
      default: return {sign, Exponent(ExtendedFields::kBias, 70), random_() | kTop};
    }
  }

  Operands Pair() {
    switch (Below(8)) {
      case 0: {  // near-cancellation: equal but for the last bits
        ExtendedFields a = Normal(), b = a;
        b.significand = (b.significand + Below(2000)) | kTop;
        b.sign = Below(2) == 1;
        if (Below(4) == 0 && b.exponent > 1) --b.exponent;
        return {a, b};
      }
      case 1: {  // b is a's last place, half or a quarter or an eighth of it, or just off
        const ExtendedFields a = Normal();
        const int below = 63 + static_cast<int>(Below(4));
        if (a.exponent <= below) return {a, a};
        const std::uint64_t offsets[] = {0, 1, ~0ULL};
        return {a, {Below(2) == 1, static_cast<std::uint16_t>(a.exponent - below), kTop + offsets[Below(3)]}};
      }
      case 2: {  // products of 33-bit and 32-bit odd integers: many ties at 64 bits
        const auto odd = [&](int bits) {
          return ((random_() >> (64 - bits)) | 1 | (1ULL << (bits - 1))) << (64 - bits);
        };
        return {{Below(2) == 1, Exponent(ExtendedFields::kBias, 40), odd(33)},
                {Below(2) == 1, Exponent(ExtendedFields::kBias, 40), odd(32)}};
      }
      case 3:  // near the top of the range
        return {{Below(2) == 1, static_cast<std::uint16_t>(kMaxFinite - Below(3)),
                 Below(3) == 0 ? ~0ULL : random_() | kTop},
                {Below(2) == 1, Exponent(Below(2) == 0 ? kMaxFinite : ExtendedFields::kBias, 70), random_() | kTop}};
      case 4: {  // results near the bottom of the range
        const std::uint16_t e = Exponent(ExtendedFields::kBias / 2, 40);
        return {{Below(2) == 1, e, random_() | kTop},
                {Below(2) == 1, static_cast<std::uint16_t>(ExtendedFields::kBias - e + Below(70) - 35),
                 random_() | kTop}};
      }
      default: return {Any(), Any()};
    }
  }

  std::uint64_t Below(std::uint64_t n) { return random_() % n; }

 private:
  std::uint16_t Exponent(int centre, int spread) {
    const int e = centre + static_cast<int>(Below(static_cast<std::uint64_t>(2 * spread + 1))) - spread;
    return static_cast<std::uint16_t>(std::clamp(e, 1, static_cast<int>(kMaxFinite)));
  }
  ExtendedFields Normal() { return {Below(2) == 1, Exponent(ExtendedFields::kBias, 200), random_() | kTop}; }
  // A significand of 1 to 20 bits: exact sums and products, and exact halves.
  std::uint64_t ShortSignificand() { return (random_() | kTop) & ~((1ULL << (44 + Below(20))) - 1); }

  std::mt19937_64 random_;
};

using testing::CompareArithmetic;
using testing::Difference;
using testing::Operation;

// Counts the operands on which the two types differ; shows the first few.
struct Tally {
  int operands = 0, differences = 0;
  void Add(const Difference& difference) {
    ++operands;
    if (!difference) return;
    if (++differences <= 10) ADD_FAILURE() << *difference;
  }
  ~Tally() { std::printf("%d operands, %d differences\n", operands, differences); }
};

class Arithmetic : public ::testing::TestWithParam<Operation> {};

TEST_P(Arithmetic, MatchesTheHardware) {
  OperandSource source(static_cast<std::uint64_t>(GetParam()) + 1);
  Tally tally;
  for (int i = 0; i < kPairs; ++i) {
    const Operands p = source.Pair();
    tally.Add(CompareArithmetic(GetParam(), p.a, p.b));
  }
}

std::string NameOf(const ::testing::TestParamInfo<Operation>& info) {
  const char* const names[] = {"Add", "Subtract", "Multiply", "Divide"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(SoftExtended, Arithmetic,
                         ::testing::Values(Operation::kAdd, Operation::kSubtract, Operation::kMultiply,
                                           Operation::kDivide),
                         NameOf);

TEST(SoftExtended, MatchesTheHardwareOnEveryPairOfSpecialValues) {
  const std::uint16_t top = ExtendedFields::kMaxExponent;
  const ExtendedFields specials[] = {
      {false, 0, 0},          {true, 0, 0},                           // zeros
      {false, top, kTop},     {true, top, kTop},                      // infinities
      {false, top, kTop | 1}, {true, top, kTop | (1ULL << 62) | 7},   // a signalling and a quiet NaN
      {false, 0, kTop},       {false, 0, 1},                          // a pseudo-denormal, the smallest denormal
      {true, ExtendedFields::kBias, kTop}, {false, kMaxFinite, ~0ULL},  // -1, the largest
  };
  Tally tally;
  for (const Operation operation : {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide})
    for (const ExtendedFields& a : specials)
      for (const ExtendedFields& b : specials) tally.Add(CompareArithmetic(operation, a, b));
}

TEST(SoftExtended, ComparesAsTheHardware) {
  OperandSource source(5);
  Tally tally;
  for (int i = 0; i < kPairs; ++i) {
    Operands p = source.Pair();
    if (source.Below(8) == 0) p.b = p.a;
    if (source.Below(16) == 0) p.b = {!p.a.sign, 0, 0}, p.a = {p.a.sign, 0, 0};
    tally.Add(testing::CompareComparisons(p.a, p.b));
  }
}

TEST(SoftExtended, TakesSquareRootsAsTheHardware) {
  OperandSource source(6);
  Tally tally;
  for (int i = 0; i < kPairs; ++i) tally.Add(testing::CompareSquareRoot(source.Any()));
}

TEST(SoftExtended, ChangesSignAndClassifiesAsTheHardware) {
  OperandSource source(7);
  Tally tally;
  for (int i = 0; i < kPairs; ++i) tally.Add(testing::CompareSignAndClass(source.Any()));
}

// Around the double format's ends and halfway between doubles too.
TEST(SoftExtended, RoundsToDoubleAsTheHardware) {
  OperandSource source(8);
  Tally tally;
  for (int i = 0; i < kPairs; ++i) {
    ExtendedFields a = source.Any();
    if (source.Below(2) == 0 && a.exponent != 0 && a.exponent != ExtendedFields::kMaxExponent) {
      const int ends[] = {16383 - 1022, 16383 - 1074, 16383 + 1023};
      a.exponent = static_cast<std::uint16_t>(ends[source.Below(3)] + static_cast<int>(source.Below(9)) - 4);
      const int tieBit = 10 + static_cast<int>(source.Below(54));
      if (source.Below(2) == 0) a.significand = (a.significand & ~((2ULL << tieBit) - 1)) | (1ULL << tieBit);
    }
    tally.Add(testing::CompareToDouble(a));
  }
}

TEST(SoftExtended, RoundsToEighteenDigitsAsTheHardwareLibrary) {
  OperandSource source(9);
  Tally tally;
  for (int i = 0; i < kPairs; ++i) {
    ExtendedFields a = source.Any();
    // Halfway cases of the 18th digit: M + 0.5 for an 18-digit integer M, and
    // 19-digit integers ending in 5.
    const std::uint64_t eighteenDigits = 100000000000000000ULL + source.Below(900000000000000000ULL);
    const std::uint64_t nineteenDigits = (1000000000000000000ULL + source.Below(8000000000000000000ULL)) / 10 * 10 + 5;
    if (source.Below(4) == 0) a = FieldsOf(static_cast<long double>(eighteenDigits) + 0.5L);
    if (source.Below(8) == 0) a = FieldsOf(static_cast<long double>(nineteenDigits));
    a.sign = false;
    if (a.significand == 0 || a.exponent == ExtendedFields::kMaxExponent) continue;
    tally.Add(testing::CompareEighteenDigits(a));
  }
}

// Every power of ten the format holds, against the C library's correctly
// rounded reading, and the exact loading of integers and doubles.
TEST(SoftExtended, BuildsValuesAsTheHardware) {
  for (unsigned k = 0; k <= 4932; ++k) {
    const long double expected = std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
    ASSERT_EQ(FieldsOf(expected), SoftExtended::PowerOfTen(k).Fields()) << "10^" << k;
  }
  std::mt19937_64 random(10);
  for (int i = 0; i < kPairs; ++i) {
    const auto integer = static_cast<std::int64_t>(random() >> random() % 64) * (random() % 2 ? 1 : -1);
    ASSERT_EQ(FieldsOf(static_cast<long double>(integer)), SoftExtended(integer).Fields()) << integer;
    std::uint64_t bits = random();
    if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFFULL;  // double denormals
    const double value = std::bit_cast<double>(bits);
    if (std::isnan(value)) continue;
    ASSERT_EQ(FieldsOf(static_cast<long double>(value)), SoftExtended(value).Fields()) << value;
  }
  for (const double value : {0.0, -0.0, std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::infinity(),
                             std::bit_cast<double>(0xFFF8000000000123ULL)})  // a quiet NaN keeps its payload
    EXPECT_EQ(FieldsOf(static_cast<long double>(value)), SoftExtended(value).Fields()) << value;
}

}  // namespace
}  // namespace pairstat
