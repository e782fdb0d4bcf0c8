// The pieces of a workbook: its numbers, its texts and its sheet's name.

#include "cli/table_workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pairstat {
namespace {

// Checks three helpers one by one, with tables of inputs and expected results and no workbook
// written. For numbers, a comma or a point may be the decimal mark, and a refused text is one
// whose value a normal double cannot hold: 2.2250738585073E-308 lies just above the smallest
// normal double, 2.2250738585072E-308 just below it.
TEST(WorkbookNumber, HoldsTheDoubleNearestTheDigitsWithinTheDoublesRange) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  for (const Case& c : {Case{"7.788", true, 7.788}, Case{"7,788", true, 7.788}, Case{"-170.76", true, -170.76},
                        Case{"0", true, 0}, Case{"1E-5", true, 1e-5}, Case{"-1,5E300", true, -1.5e300},
                        Case{"1.79769313486231E308", true, 1.79769313486231e308},
                        Case{"2.2250738585073E-308", true, 2.2250738585073e-308},
                        Case{"2.2250738585072E-308", false, 0},
                        Case{"1.79769313486232E308", false, 0}, Case{"-5.12856885568778E316", false, 0},
                        Case{"2.225073858507E-308", false, 0}, Case{"-1E-320", false, 0},
                        Case{"1.37385499088968E-1001", false, 0}, Case{"INF", false, 0}, Case{"NAN", false, 0},
                        Case{"", false, 0}}) {
    // No case expects -1, so a call that returns true without storing a number fails.
    double value = -1;
    EXPECT_EQ(WorkbookNumber(c.text, value), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(WorkbookText, KeepsTheTextButWhatXmlCannotHold) {
  // A backslash in the text stays single, so escapes cannot be told from the same characters
  // typed. Invalid UTF-8 is escaped byte by byte, as is U+FFFE, while its neighbour U+FFFD stays.
  // The NUL case needs an explicit length, or the string would end before it.
  for (const auto& [text, held] : std::vector<std::pair<std::string, std::string>>{
           {"=1+1", "=1+1"}, {"'x", "'x"}, {"\"x", "\"x"}, {"a\tb\nc\\d", "a\tb\nc\\d"}, {"мир €𝄞", "мир €𝄞"},
           {"\xC2\x80\xEF\xBB\xBF", "\xC2\x80\xEF\xBB\xBF"}, {"r\r", "r\\r"}, {std::string("n\0", 2), "n\\x00"},
           {"\x1B[m", "\\x1B[m"}, {"\xE9t\xE9", "\\xE9t\\xE9"}, {"\x80|\xFF", "\\x80|\\xFF"}, {"\xEF\xBF\xBE\xEF\xBF\xBD", "\\xEF\\xBF\\xBE\xEF\xBF\xBD"}}) {
    EXPECT_EQ(WorkbookText(text), held) << held;
  }
}

TEST(SheetName, IsTheFileNameThatASheetCanHold) {
  // The limit of 31 counts UTF-16 units: 30 letters and 𝄞, which takes two, make 32, so the whole
  // character goes. "Summary" gives way to "table" because the workbook has its own "summary"
  // sheet and sheet names ignore case.
  for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
           {"class-7b.xlsx", "class-7b"}, {"/tmp/a.b/7[b]:*?.XLSX", "7_b____"}, {"dir\\x.xlsx", "x"},
           {".xlsx", "table"}, {"Summary.xlsx", "table"}, {"'q'.xlsx", "_q_"}, {"мир.xlsx", "мир"},
           {std::string(40, 'a') + ".xlsx", std::string(31, 'a')}, {std::string(30, 'a') + "𝄞.xlsx", std::string(30, 'a')},
           // A blank stays; control characters do not.
           {"class 7b.xlsx", "class 7b"}, {"a\tb\x1F.xlsx", "a_b_"}}) {
    EXPECT_EQ(SheetNameOf(path), name) << path;
  }
}

}  // namespace
}  // namespace pairstat
