#include "analysis/number_to_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/support/exact_extended.h"
#include "tests/support/locales.h"
#include "tests/support/model_conversions.h"
#include "analysis/text_to_number.h"

namespace pairstat {
namespace {

using testing::Nearest;

const Extended kInfinity = Extended(HUGE_VAL);

struct Case {
  Extended value;
  const char* point;  // with "." as decimal mark
  const char* comma;  // with ","
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.point; }

class WorkedExamples : public ::testing::TestWithParam<Case> {};

TEST_P(WorkedExamples, WriteTheExactText) {
  const Case& c = GetParam();
  EXPECT_EQ(NumberToText(c.value, '.'), c.point);
  EXPECT_EQ(NumberToText(c.value, ','), c.comma);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExamples,
    ::testing::Values(
        Case{0, "0", "0"}, Case{-0.0, "0", "0"}, Case{0.5, "0.5", "0,5"},
        Case{-2.5, "-2.5", "-2,5"}, Case{1200, "1200", "1200"},
        Case{Nearest("12.3456"), "12.3456", "12,3456"},
        Case{Extended(1) / 3, "0.333333333333333", "0,333333333333333"},
        Case{Extended(2) / 3, "0.666666666666667", "0,666666666666667"},
        Case{Nearest("0.0001"), "0.0001", "0,0001"}, Case{Nearest("0.00015"), "0.00015", "0,00015"},
        Case{Nearest("0.00001"), "1E-5", "1E-5"}, Case{Nearest("1e-7"), "1E-7", "1E-7"},
        Case{Nearest("1.5e-10"), "1.5E-10", "1,5E-10"},
        Case{999999999999999.0, "999999999999999", "999999999999999"},
        Case{1e15, "1E15", "1E15"},
        Case{1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
        Case{Extended(123456789012345678), "1.23456789012346E17", "1,23456789012346E17"},
        Case{Nearest("999999999999999.95"), "1E15", "1E15"},
        Case{Nearest("7.000000000000005"), "7.00000000000001", "7,00000000000001"},
        Case{-Nearest("0.00099999999999999999"), "-0.001", "-0,001"},
        Case{25.5, "25.5", "25,5"}, Case{100, "100", "100"},
        Case{-Nearest("1e100"), "-1E100", "-1E100"}, Case{Nearest("1.5e-1000"), "1.5E-1000", "1,5E-1000"},
        Case{kSmallestNormalExtended, "3.36210314311209E-4932", "3,36210314311209E-4932"},
        Case{kLargestExtended, "1.18973149535723E4932", "1,18973149535723E4932"},
        Case{-kLargestExtended, "-1.18973149535723E4932", "-1,18973149535723E4932"},
        Case{Nearest("0x1p-16383"), "0", "0"}, Case{-Nearest("0x1p-16445"), "0", "0"},
        // Pseudo-denormals: exponent field 0 with the integer bit set, read
        // as the processor reads them, with exponent field 1.
        Case{ExtendedFromFields({false, 0, 0x8000000000000000}), "3.36210314311209E-4932",
             "3,36210314311209E-4932"},
        Case{ExtendedFromFields({true, 0, 0xC000000000000000}), "-5.04315471466814E-4932",
             "-5,04315471466814E-4932"},
        // A true denormal, its integer bit clear, with a high significand bit.
        Case{ExtendedFromFields({false, 0, 0x0100000000000000}), "0", "0"},
        Case{kInfinity, "INF", "INF"}, Case{-kInfinity, "INF", "INF"},
        Case{NAN, "NAN", "NAN"}));

TEST(NumberToText, SixteenthDigitAloneDecidesTheRounding) {
  // 18 digits 1.00000000000000499: the 16th digit is 4, so no rounding up
  // although the whole tail is just below one half unit.
  EXPECT_EQ(NumberToText(Nearest("1.00000000000000499"), '.'), "1");
  EXPECT_EQ(NumberToText(Nearest("1.000000000000005"), '.'), "1.00000000000001");
  // Carry through every digit: fifteen nines and a five.
  EXPECT_EQ(NumberToText(Nearest("99999999999999.95"), '.'), "100000000000000");
  EXPECT_EQ(NumberToText(Nearest("0.000099999999999999951"), '.'), "0.0001");
  // ...and through every digit but the first, which takes it.
  EXPECT_EQ(NumberToText(Nearest("1.99999999999999996"), '.'), "2");
}

// The significant digits and decimal exponent a text shows.
struct ShownNumber {
  std::string digits;
  long exponent;
};

ShownNumber ReadShownNumber(const std::string& text) {
  ShownNumber shown{"", 0};
  const std::size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const std::size_t mark = mantissa.find('.');
  const std::string integerPart = mantissa.substr(0, mark);
  long firstDigitPosition = static_cast<long>(integerPart.size()) - (integerPart[0] == '-' ? 2 : 1);
  for (char c : mantissa)
    if (c >= '0' && c <= '9') shown.digits += c;
  const std::size_t first = shown.digits.find_first_not_of('0');
  firstDigitPosition -= static_cast<long>(first);
  shown.digits = shown.digits.substr(first);
  shown.digits.erase(shown.digits.find_last_not_of('0') + 1);
  shown.exponent = firstDigitPosition + (e == std::string::npos ? 0 : std::stol(text.substr(e + 1)));
  return shown;
}

// What the text must show: the exact 18 digits, cut to 15 by the 16th.
ShownNumber ExpectedShownNumber(Extended value) {
  const testing::EighteenDigits exact = testing::ExactEighteenDigits(value);
  std::uint64_t fifteen = std::stoull(exact.digits.substr(0, 15));
  long exponent = exact.exponent;
  if (exact.digits[15] >= '5') ++fifteen;
  if (fifteen == 1000000000000000ULL) {
    fifteen = 100000000000000ULL;
    ++exponent;
  }
  std::string digits = std::to_string(fifteen);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

Extended RandomExtended(std::mt19937_64& random) {
  // Any sign, any significand with the top bit set, exponents over the whole
  // normal range but weighted towards the report's usual magnitudes.
  const std::uint64_t significand = random() | ExtendedFields::kIntegerBit;
  const int exponent = random() % 4 == 0 ? static_cast<int>(random() % 32760) - 16380
                                         : static_cast<int>(random() % 120) - 60;
  const bool negative = random() % 2 != 0;
  return ExtendedFromFields({negative, static_cast<std::uint16_t>(exponent + ExtendedFields::kBias), significand});
}

TEST(NumberToText, ShowsTheExactlyRoundedDigitsOfRandomValues) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 20000; ++round) {
    const Extended value = RandomExtended(random);
    const std::string text = NumberToText(value, '.');
    EXPECT_EQ(text, testing::ModelNumberToText(value, '.'));
    ASSERT_GE(text.size(), 1u);
    ASSERT_LE(text.size(), 23u) << text;
    const ShownNumber shown = ReadShownNumber(text);
    const ShownNumber expected = ExpectedShownNumber(value);
    EXPECT_EQ(shown.digits, expected.digits) << text;
    EXPECT_EQ(shown.exponent, expected.exponent) << text;
    EXPECT_EQ(text.find('E') == std::string::npos, expected.exponent >= -4 && expected.exponent <= 14)
        << text;
    EXPECT_EQ(text[0] == '-', value < 0) << text;
    // Read back, the text lies within the 15-digit rounding of the value.
    const Extended back = TextToNumber(text, '.');
    EXPECT_LE(Abs(back - value), Abs(value) * 1e-14) << text;
  }
}

#if PAIRSTAT_HAS_X87_LONG_DOUBLE
// The rounding in 128-bit integers against the library's in big numbers,
// where the integers take the value: random significands from 0.001 to
// 2^128, the powers of ten and their neighbours, and ties.
TEST(RoundToEighteenDigits, InIntegersAsTheLibraryRounds) {
  std::vector<ExtendedFields> cases;
  std::mt19937_64 random(18);
  for (int i = 0; i < 200000; ++i)
    cases.push_back({false, static_cast<std::uint16_t>(ExtendedFields::kBias - 10 + static_cast<int>(random() % 140)),
                     random() | ExtendedFields::kIntegerBit});
  long double power = 1e-3L;
  for (int k = -3; k <= 38; ++k, power *= 10) {
    const ExtendedFields fields = FieldsOf(power);
    for (std::uint64_t step = 0; step < 3; ++step) {
      cases.push_back({false, fields.exponent, fields.significand + step});
      cases.push_back({false, fields.exponent, fields.significand - step});
    }
  }
  // Exact ties at the 19th digit: ...5 with 19 digits, and ....5 with 18
  // digits before the point; and the largest 18-digit values, whose rounding
  // carries into a 19th.
  for (std::uint64_t tie : {1234567890123456785ULL, 1234567890123456775ULL, 9999999999999999995ULL,
                            1000000000000000005ULL, 999999999999999999ULL})
    cases.push_back(FieldsOf(static_cast<long double>(tie)));
  for (long double half : {123456789012345678.5L, 123456789012345677.5L, 999999999999999999.5L, 0.5L, 0.125L})
    cases.push_back(FieldsOf(half));
  std::size_t inIntegers = 0;
  for (const ExtendedFields& fields : cases) {
    const std::optional<EighteenDigits> rounded = RoundToEighteenDigitsInIntegers(fields);
    // Every normal magnitude from 2^-6 (above 0.01) up to 2^127, not
    // included, is rounded in integers; none from 2^127 on.
    const int binaryExponent = fields.exponent - ExtendedFields::kBias;
    EXPECT_EQ(rounded.has_value(), fields.integerBit() && binaryExponent >= -6 && binaryExponent < 127)
        << std::hex << fields.exponent << " " << fields.significand;
    if (!rounded) continue;
    ++inIntegers;
    const EighteenDigits expected = x87::RoundToEighteenDigitsByLibrary(fields);
    ASSERT_EQ(std::string(rounded->digits.begin(), rounded->digits.end()),
              std::string(expected.digits.begin(), expected.digits.end()))
        << static_cast<long double>(X87FromFields(fields));
    ASSERT_EQ(rounded->exponent, expected.exponent) << static_cast<long double>(X87FromFields(fields));
  }
  // The integers take most of the report's usual magnitudes.
  EXPECT_GT(inIntegers, cases.size() * 8 / 10);
}
#endif

TEST(NumberToText, IgnoresTheLocaleOfTheCLibrary) {
  // A German locale, with its decimal comma. The second and third numbers
  // are rounded by the C++ library, which writes the locale's comma on
  // some systems.
  const testing::CommaNumericLocale comma;
  ASSERT_TRUE(comma.active()) << "no German locale could be made";
  EXPECT_EQ(NumberToText(Extended(1) / 3, '.'), "0.333333333333333");
  EXPECT_EQ(NumberToText(1.5e300, '.'), "1.5E300");
  EXPECT_EQ(NumberToText(testing::Nearest("-2.5e-4000"), '.'), "-2.5E-4000");
}

}  // namespace
}  // namespace pairstat
