/*
 * Pins down TextToNumber and SqueezeNumberText. Many results are compared as bit patterns, so the
 * sign of a zero and the last rounded bit count as well. Tables of good and bad texts come first,
 * then the limits of exponent, digits and range, then seeded random texts checked against
 * ModelDecimalValue, which yields no value where TextToNumber has to throw. The squeeze tests
 * convert a text whole and squeezed through Conversion and want the same outcome.
 */
#include "analysis/text_to_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/exact_extended.h"

namespace pairstat {
namespace {

using testing::BitPattern;
using testing::ExactExtended;
using testing::ModelDecimalValue;
using testing::Nearest;

// The expected literals are doubles that widen to Extended, so a row needs a value double holds
// exactly, such as 0.25. A literal 0.1 would already be rounded and miss the bit pattern.
struct ValidCase {
  const char* text;
  Extended expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValidCase.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ValidTexts : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidTexts, GiveTheirValueBitForBit) {
  const ValidCase& c = GetParam();
  // A plain comparison would take -0.0 for 0, and rows such as "-." and "-1e-4999" are there for
  // the sign.
  EXPECT_EQ(BitPattern(TextToNumber(c.text, '.')), BitPattern(c.expected)) << '"' << c.text << '"';
}

// An exponent mark without digits counts as exponent 0, and a lone point as zero. Leading zeros do
// not use up the exponent's digits: "1e0000000000005" is 100000. The last row is 2^64, one more
// than an unsigned 64-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Worked, ValidTexts,
    ::testing::Values(ValidCase{"  12.5  ", 12.5}, ValidCase{"+3", 3}, ValidCase{"-0.5e2", -50},
                      ValidCase{"1E+3", 1000}, ValidCase{"2e", 2}, ValidCase{"2e+", 2},
                      ValidCase{"2E-", 2}, ValidCase{".", 0}, ValidCase{"-.", -0.0},
                      ValidCase{".e5", 0}, ValidCase{"-0", -0.0}, ValidCase{"5.", 5},
                      ValidCase{".25", 0.25}, ValidCase{"0001", 1},
                      ValidCase{"1e0000000000005", 100000}, ValidCase{"1e-4999", 0},
                      ValidCase{"-1e-4999", -0.0},
                      ValidCase{"18446744073709551616", 0x1p64}));

class InvalidTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidTexts, RaiseTheConversionFailureQuotingTheText) {
  const std::string text = GetParam();
  try {
    TextToNumber(text, '.');
    // FAIL records the failure and returns without throwing EConvertError, so the handler below
    // does not see it.
    FAIL() << '"' << text << "\" was accepted";
  } catch (const EConvertError& failure) {
    EXPECT_EQ(std::string(failure.what()), "'" + text + "' is not a valid floating point value");
  }
}

// Spaces may surround a number but not split it, and tabs are refused even at the ends. "1e-5000"
// is an error although "1e-4999" is zero, because its exponent has a digit too many.
INSTANTIATE_TEST_SUITE_P(Worked, InvalidTexts,
                         ::testing::Values("", "+", "-", "+ 1", "1 2", "1,000", "1,5", "1.5.",
                                           "1e5e", "\t1", "1\t", "e5", "+e5", "-e", "1.5x",
                                           "1ee5", "--1", "+-1", "0x10", "1e4933", "1e5000",
                                           "1e-5000", "1e+-5", "1 e5", "1_000", "   "));

TEST(TextToNumber, ObeysTheCommaAsDecimalMark) {
  EXPECT_EQ(TextToNumber("1,5", ','), 1.5);
  EXPECT_EQ(TextToNumber("-,5e1", ','), -5.0);
  EXPECT_THROW(TextToNumber("1.5", ','), EConvertError);
}

TEST(TextToNumber, StopsAtAZeroByteButQuotesTheWholeLine) {
  // The length is passed because the constructor from a plain literal would end at the zero byte
  // and lose "junk".
  EXPECT_EQ(TextToNumber(std::string("1.5\0junk", 8), '.'), 1.5);
  try {
    TextToNumber(std::string("x\0y", 3), '.');
    FAIL();
  } catch (const EConvertError& failure) {
    EXPECT_EQ(failure.line(), std::string("x\0y", 3));
    // The zero byte appears as U+2400, since what() is a C string and a raw zero would cut the
    // message short.
    EXPECT_STREQ(failure.what(), "'x\u2400y' is not a valid floating point value");
  }
  // The literal is split because "\01" would be read as one octal escape. With the zero byte
  // first, nothing is left to convert.
  EXPECT_THROW(TextToNumber(std::string("\0" "1", 2), '.'), EConvertError);
}

TEST(TextToNumber, MessageShowsAWindows1251LineReadably) {
  try {
    TextToNumber("\xF7\xE8\xF1\xEB\xEE", '.');
    FAIL();
  } catch (const EConvertError& failure) {
    EXPECT_STREQ(failure.what(), "'число' is not a valid floating point value");
    EXPECT_EQ(failure.line(), "\xF7\xE8\xF1\xEB\xEE");
  }
}

TEST(TextToNumber, ScalesOfMinus5120AndBelowGiveZero) {
  // 121 fraction digits and the exponent -4999 make the scale -5120.
  const std::string tiny = "9." + std::string(120, '9') + "9e-4999";
  EXPECT_EQ(BitPattern(TextToNumber(tiny, '.')), BitPattern(0.0));
  EXPECT_EQ(BitPattern(TextToNumber("-" + tiny, '.')), BitPattern(-0.0));
}

TEST(TextToNumber, ExponentDigitsStopAt500) {
  // 1e4999 reads every digit and overflows; 1e5000 leaves a digit over.
  EXPECT_NO_THROW(TextToNumber("0e4999", '.'));
  EXPECT_NO_THROW(TextToNumber("1e-4999", '.'));
  EXPECT_EQ(TextToNumber("1e500", '.'), *ModelDecimalValue("1", 500, false));
  // A zero mantissa cannot overflow, so the throw comes from the unread fifth digit: after 499 one
  // more digit is taken, giving 4999, and the 0 is left over.
  EXPECT_THROW(TextToNumber("0e49990", '.'), EConvertError);
}

TEST(TextToNumber, DigitsThatOverflowMakeTheTextInvalid) {
  // 4940 nines are close to 1e4940, beyond the largest extended value of about 1.19e4932.
  const std::string many(4940, '9');
  EXPECT_THROW(TextToNumber(many, '.'), EConvertError);
  // Even when the scale would bring the value back into range.
  EXPECT_THROW(TextToNumber(many + "e-600", '.'), EConvertError);
  // 4900 nines stay within the range, so the scale can still bring the value down to about 1.
  EXPECT_EQ(BitPattern(TextToNumber(std::string(4900, '9') + "e-4900", '.')),
            BitPattern(*ModelDecimalValue(std::string(4900, '9'), -4900, false)));
}

TEST(TextToNumber, BoundariesOfTheRange) {
  EXPECT_EQ(BitPattern(TextToNumber("1e4932", '.')), BitPattern(*ModelDecimalValue("1", 4932, false)));
  // The model takes whole digits and a power of ten, so the 17 digits after the point come off the
  // exponent: 4932 - 17 = 4915.
  EXPECT_EQ(BitPattern(TextToNumber("1.18973149535723176e4932", '.')),
            BitPattern(*ModelDecimalValue("118973149535723176", 4932 - 17, false)));
  EXPECT_THROW(TextToNumber("1.19e4932", '.'), EConvertError);
  // Below the normal range the value becomes a denormal, then zero.
  EXPECT_EQ(TextToNumber("3.6e-4951", '.'), Nearest("0x1p-16445"));
  EXPECT_EQ(TextToNumber("1e-4952", '.'), 0);
}

TEST(TextToNumber, PowersOfTenAreRoundedOnce) {
  // 10^27 is the last power that fits a 64-bit significand exactly, as 5^27 is below 2^64 and 5^28
  // above it. From 28 on the result has to be rounded.
  for (long k : {1L, 22L, 27L, 28L, 31L, 32L, 64L, 320L, 480L, 512L, 2048L, 4608L}) {
    const std::string text = "1e" + std::to_string(k);
    EXPECT_EQ(BitPattern(TextToNumber(text, '.')), BitPattern(ExactExtended::PowerOfTen(k).ToExtended()))
        << text;
  }
}

// Random texts of every shape against the model, bit for bit.
TEST(TextToNumber, MatchesTheModelOnRandomTexts) {
  // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937_64 random(20261222);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
  for (int round = 0; round < 20000; ++round) {
    std::string digits;
    const int length = 1 + below(below(4) == 0 ? 40 : 20);
    for (int i = 0; i < length; ++i) digits += static_cast<char>('0' + below(10));
    const int fraction = below(length + 1);
    // One round in four spans -4999 to 4999, the others -30 to 30. Both stay within the exponents
    // that are read to the last digit.
    const int exponent = below(4) == 0 ? below(9999) - 4999 : below(61) - 30;
    const bool negative = below(2) == 1;

    std::string text = negative ? "-" : "";
    const auto point = static_cast<std::size_t>(length - fraction);
    text += digits.substr(0, point);
    if (fraction > 0) {
      text += '.';
      text += digits.substr(point);
    }
    text += 'e';
    text += std::to_string(exponent);

    // For "12.345e6" the digits are 12345 and the exponent is 6 - 3 = 3.
    const std::optional<Extended> expected = ModelDecimalValue(digits, exponent - fraction, negative);
    if (expected) {
      EXPECT_EQ(BitPattern(TextToNumber(text, '.')), BitPattern(*expected)) << text;
    } else {
      EXPECT_THROW(TextToNumber(text, '.'), EConvertError) << text;
    }
  }
}

// What a text converts to, or nothing for a failure, bit for bit.
std::optional<std::string> Conversion(const std::string& text) {
  try {
    return BitPattern(TextToNumber(text, '.'));
  } catch (const EConvertError&) {
    // Other exceptions are not caught here, so they fail the test instead of passing for an
    // invalid text.
    return std::nullopt;
  }
}

// Runs just below, at and past the length kept, in every place a run of
// spaces or zeros can stand; the squeezed text converts as the whole one.
TEST(SqueezeNumberText, KeepsWhatTheTextConvertsTo) {
  std::vector<std::string> texts;
  for (const std::size_t length : {kRunKept - 1, kRunKept, kRunKept + 1, 3 * kRunKept}) {
    const std::string blanks(length, ' '), zeros(length, '0');
    // Where the exponent equals the number of zeros it undoes them, as 0.00123456789e2 is
    // 0.123456789, so zeros dropped without making up for them would show.
    for (const std::string& text :
         {blanks + "7.5", "7.5" + blanks, "7" + blanks + "5", zeros + "7.5", "-" + zeros + "7.5", "0." + zeros + "1",
          "0." + zeros + "1e4999", "0." + zeros + "123456789e" + std::to_string(length), "1" + zeros,
          "1." + zeros, "1." + zeros + "1", "7.5e" + zeros + "3", "7.5e3" + zeros, "7.5" + blanks + "0",
          zeros + "." + zeros + "1e4999", "7.5" + std::string(1, '\0') + blanks + "x", blanks + "x"})
      texts.push_back(text);
  }
  for (std::string text : texts) {
    // Taken before the squeeze, which changes the text in place.
    const std::optional<std::string> whole = Conversion(text);
    const std::size_t before = text.size();
    SqueezeNumberText(text);
    EXPECT_LE(text.size(), before);
    EXPECT_EQ(Conversion(text), whole) << before << " bytes: " << text.substr(0, 40);
  }
}

// The bound a reader may cut a squeezed text at: past it no text is a
// number, the longest valid ones standing just below it.
TEST(SqueezeNumberText, NoLongerTextIsANumber) {
  const std::string run(kRunKept, '0'), blanks(kRunKept, ' ');
  // The 4001 ones come to about 1.1e4000, so the digits do not overflow by themselves.
  const std::string longest = blanks + "-" + run + "." + run + "1" + std::string(4000, '1') + "e" + run + "4999" + blanks;
  ASSERT_LE(longest.size(), kLongestNumberText);
  EXPECT_TRUE(Conversion(longest).has_value());
  std::string squeezed = longest + std::string(kLongestNumberText, '1');
  SqueezeNumberText(squeezed);
  // longest is no longer than kLongestNumberText, so the cut leaves at least one added 1 behind
  // the closing blanks, and that makes the text invalid.
  EXPECT_FALSE(Conversion(squeezed.substr(0, kLongestNumberText + 1)).has_value());
}

}  // namespace
}  // namespace pairstat
