// The Windows-1251 table against glibc's own, byte by byte.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "analysis/display_text.h"

namespace pairstat {
namespace {

// glibc's own Windows-1251 table, byte by byte.
std::string IconvWindows1251(char byte) {
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  char in[1] = {byte};
  char out[8] = {};
  char* inPointer = in;
  char* outPointer = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  return result == static_cast<std::size_t>(-1) ? "" : std::string(out, outPointer);
}

TEST(DisplayText, Windows1251AgreesWithGlibcForEveryByte) {
  for (int b = 1; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string expected = IconvWindows1251(byte);
    if (expected.empty()) {
      EXPECT_EQ(b, 0x98) << "only 0x98 is unassigned";
      EXPECT_EQ(Windows1251ToUtf8(std::string(1, byte)), "\uFFFD");
      continue;
    }
    EXPECT_EQ(Windows1251ToUtf8(std::string(1, byte)), expected) << "byte " << b;
  }
}

}  // namespace
}  // namespace pairstat
