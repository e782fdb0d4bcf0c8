// The text fields and rows of a table, one case a line.

#include "cli/table_text.h"

#include <gtest/gtest.h>

namespace pairstat {
namespace {

struct Field {
  std::string text;
  std::string written;
};

void PrintTo(const Field& c, std::ostream* os) { *os << c.written; }

class TableTexts : public ::testing::TestWithParam<Field> {};

TEST_P(TableTexts, AreWrittenOnOneLineAndNeverAsAFormula) {
  std::string row = "before|";
  AppendTableText(row, GetParam().text);
  EXPECT_EQ(row, "before|" + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TableTexts,
    ::testing::Values(Field{"", ""}, Field{"data.txt", "data.txt"}, Field{"a\tb", "a\\tb"},
                      Field{"a\nb\rc", "a\\nb\\rc"}, Field{"C:\\x", "C:\\\\x"}, Field{"\\t", "\\\\t"},
                      Field{std::string("nul\0", 4), "nul\\x00"}, Field{"\x1B[31m", "\\x1B[31m"},
                      Field{"del\x7F", "del\\x7F"},
                      // UTF-8 stays; any byte of no valid UTF-8 character is escaped alone.
                      Field{"мир €𝄞", "мир €𝄞"}, Field{"\xE9t\xE9", "\\xE9t\\xE9"},
                      Field{"\xC3", "\\xC3"}, Field{"\xC0\xAF", "\\xC0\\xAF"}, Field{"\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      Field{"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, Field{"\xE2\x82", "\\xE2\\x82"},
                      Field{"\xE2\x82\xACx\xFF", "€x\\xFF"},
                      // What a spreadsheet would take for a formula is guarded by an apostrophe.
                      Field{"=1+1", "'=1+1"}, Field{"+1", "'+1"}, Field{"-1", "'-1"}, Field{"@SUM(A1)", "'@SUM(A1)"},
                      Field{"'=1", "''=1"}, Field{"''-", "'''-"}, Field{"'a", "'a"}, Field{"'", "'"},
                      Field{"a=1", "a=1"}, Field{"\t=1", "\\t=1"},
                      Field{"'7,5' is not a valid floating point value.", "'7,5' is not a valid floating point value."},
                      Field{"'-x' is not a valid floating point value.", "''-x' is not a valid floating point value."}));

TEST(TableRow, HoldsTheNameTheFiveTextsAndTheStatusBetweenTabs) {
  std::string rows(kTableHeader);
  AppendTableRow(rows, "-a.txt", {"7.788", "-170.76", "0.8", "-1E-5", "1,5"}, "ok");
  AppendTableRow(rows, "b\tc.txt", {"3", "25.5", "", "", ""}, "Invalid floating point operation.");
  EXPECT_EQ(rows,
            "file\tmean x\tmean y\tRxy\ta1\ta0\tstatus\n"
            "'-a.txt\t7.788\t-170.76\t0.8\t-1E-5\t1,5\tok\n"
            "b\\tc.txt\t3\t25.5\t\t\t\tInvalid floating point operation.\n");
}

}  // namespace
}  // namespace pairstat
