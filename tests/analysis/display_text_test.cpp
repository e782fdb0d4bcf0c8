#include "analysis/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pairstat {
namespace {

TEST(DisplayText, KeepsValidUtf8AndReadsTheRestAsWindows1251) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"12.5", "12.5"},
      {"\xD0\x92\xD1\x8B\xD0\xB1\xD0\xBE\xD1\x80\xD0\xBA\xD0\xB0", "Выборка"},  // UTF-8
      {"\xC2\xFB\xE1\xEE\xF0\xEA\xE0", "Выборка"},  // Windows-1251
      {"\xC0\x80", "\xD0\x90\xD0\x82"},           // overlong NUL is no UTF-8: "АЂ"
      {"\xED\xA0\x80", "н\u00A0Ђ"},               // a surrogate is no UTF-8
      {"\xF4\x90\x80\x80", "фђЂЂ"},               // past U+10FFFF
      {"\xE2\x82", "в‚"},                         // cut short
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},   // a 4-byte character stays
      // The edges of each length: the first and last lead bytes, the
      // smallest code point past an overlong form, the surrogates' ends.
      {"\x7F\xC2\xA9", "\x7F©"},                   // DEL is ASCII
      {"\x80", "Ђ"},                              // a continuation byte starts nothing
      {"\xC1\xBF", "Бї"},                         // overlong U+007F
      {"\xC2\xA9 \xC2\xAB\xC2\xBB", "© «»"},      // U+0080..U+00BF
      {"\xDF\xBF", "\u07FF"},
      {"\xE0\x9F\xBF", "аџї"},                    // overlong U+07FF
      {"\xE0\xA0\x80", "\u0800"},
      {"\xED\x9F\xBF", "\uD7FF"},
      {"\xED\xBF\xBF", "нїї"},                    // the last surrogate
      {"\xEE\x80\x80", "\uE000"},
      {"\xEF\xBF\xBD", "\uFFFD"},
      {"\xF0\x8F\xBF\xBF", "рЏїї"},               // overlong U+FFFF
      {"\xF0\x90\x80\x80", "\U00010000"},
      {"\xF1\x80\x80\x80", "\U00040000"},
      {"\xF4\x8F\xBF\xBF", "\U0010FFFF"},
      {"\xF8\x90\x80\x80", "шђЂЂ"},               // no character starts past 0xF4
      {std::string("1\0" "2", 3), "1\u24002"},    // a zero byte is shown, not an end
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayText(c.bytes), c.shown) << c.bytes;
}

TEST(DisplayText, LooksOnlyAtTheBytesItIsGiven) {
  const std::string text = "\xC2\xA9\xC2\xA9";
  EXPECT_EQ(DisplayText(std::string_view(text).substr(0, 2)), "©") << "a lead byte follows the view";
}

}  // namespace
}  // namespace pairstat
