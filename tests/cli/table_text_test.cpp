// The text fields and rows of a table, one case a line.

#include "cli/table_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "cli/arguments.h"
#include "cli/picture_format.h"
#include "cli/table_writer.h"

namespace pairstat {
namespace {

std::string ReadAll(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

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
                      // A quote would open a quoted field.
                      Field{"\"x", "'\"x"}, Field{"'\"x", "''\"x"}, Field{"x\"", "x\""},
                      // C1 controls, the byte order mark and noncharacters, byte by byte.
                      Field{"a\xC2\x80" "b\xC2\x9F", "a\\xC2\\x80b\\xC2\\x9F"}, Field{"\xC2\xA0", "\xC2\xA0"},
                      // U+0280 and U+07DF: two bytes whose lead holds more than the low bits;
                      // À and ß, whose lead is odd, a letter away from the C1 controls.
                      Field{"\xCA\x80\xDF\x9F", "\xCA\x80\xDF\x9F"}, Field{"\xC3\x80\xC3\x9F", "\xC3\x80\xC3\x9F"},
                      Field{"\xEF\xBB\xBFx", "\\xEF\\xBB\\xBFx"}, Field{"\xEF\xB7\x90\xEF\xB7\xAF", "\\xEF\\xB7\\x90\\xEF\\xB7\\xAF"},
                      Field{"\xEF\xB7\xB0", "\xEF\xB7\xB0"}, Field{"\xEF\xBF\xBE", "\\xEF\\xBF\\xBE"},
                      Field{"\xF4\x8F\xBF\xBF", "\\xF4\\x8F\\xBF\\xBF"}, Field{"\xF0\x9F\xBF\xBD", "\xF0\x9F\xBF\xBD"},
                      Field{"\xC2\x80=1", "\\xC2\\x80=1"},
                      Field{"'-x' is not a valid floating point value.", "''-x' is not a valid floating point value."}));

TEST(TableRow, HoldsTheNameTheFiveTextsTheLineAndTheStatusBetweenTabs) {
  std::string rows(kTableHeader);
  const std::array<std::string, 5> complete = {"7.788", "-170.76", "0.8", "-1E-5", "1,5"};
  const std::array<std::string, 5> partial = {"3", "25.5", "", "", ""};
  const std::array<std::string, 5> none = {"", "", "", "", ""};
  AppendTableRow({"-a.txt", complete, 0, "ok", true}, rows);
  AppendTableRow({"b\tc.txt", partial, 0, "Invalid floating point operation.", false}, rows);
  AppendTableRow({"d.txt", none, 102, "'x' is not a valid floating point value.", false}, rows);
  EXPECT_EQ(rows,
            "file\tmean x\tmean y\tRxy\ta1\ta0\tline\tstatus\n"
            "'-a.txt\t7.788\t-170.76\t0.8\t-1E-5\t1,5\t\tok\n"
            "b\\tc.txt\t3\t25.5\t\t\t\t\tInvalid floating point operation.\n"
            "d.txt\t\t\t\t\t\t102\t'x' is not a valid floating point value.\n");
}

// The ranges of characters that a document says become \xHH, read off its
// sentence from "control" to "xHH" around "noncharacters": "U+HHHH to
// U+HHHH" and "U+HHHH", with "U+xHHHH" for that code in every plane.
std::vector<std::pair<char32_t, char32_t>> RangesSaidIn(const std::string& document) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  const std::size_t middle = document.find("noncharacters");
  if (middle == std::string::npos) return ranges;
  const std::size_t start = document.rfind("control", middle);
  const std::string text = document.substr(start, document.find("xHH", middle) - start);
  // "U+", perhaps "x", and hex digits: the code and its length.
  const auto code = [&text](std::size_t at, bool& everyPlane, std::size_t& end) {
    everyPlane = text.compare(at + 2, 1, "x") == 0;
    const std::size_t digits = at + 2 + (everyPlane ? 1 : 0);
    end = text.find_first_not_of("0123456789ABCDEF", digits);
    return static_cast<char32_t>(std::stoul(text.substr(digits, end - digits), nullptr, 16));
  };
  for (std::size_t at = text.find("U+"); at != std::string::npos; at = text.find("U+", at)) {
    bool everyPlane = false, ignored = false;
    std::size_t end = 0;
    const char32_t first = code(at, everyPlane, end);
    char32_t last = first;
    if (text.compare(end, 6, " to U+") == 0) last = code(end + 4, ignored, end);
    for (char32_t plane = 0; plane <= (everyPlane ? 0x10u : 0u); ++plane)
      ranges.emplace_back(first + (plane << 16), last + (plane << 16));
    at = end;
  }
  return ranges;
}

// --help, the man page and the README give the same list, and it is the
// code's: every code point is escaped exactly when a range holds it.
TEST(TableText, EscapesWhatTheDocumentsSay) {
  const std::string man = ReadAll(PAIRSTAT_MAN_PAGE), readme = ReadAll(PAIRSTAT_README);
  const auto ranges = RangesSaidIn(kHelp);
  ASSERT_GE(ranges.size(), 5u);
  // The documents wrap their lines differently; the list is the same.
  EXPECT_EQ(RangesSaidIn(man), ranges);
  EXPECT_EQ(RangesSaidIn(readme), ranges);
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const bool said = std::any_of(ranges.begin(), ranges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
    ASSERT_EQ(IsEscapedCharacter(c), said) << std::hex << static_cast<unsigned long>(c);
  }
}

// -o and --plot take their format from the name's ending, in any case; a
// name that is the ending alone still asks for that format.
TEST(OutputName, AsksForTheFormatItEndsIn) {
  struct Case {
    std::string name;
    bool workbook;
    std::optional<PictureFormat> picture;
  };
  for (const Case& c : std::vector<Case>{{"t.xlsx", true, {}},
                                         {"T.XlSx", true, {}},
                                         {".xlsx", true, {}},
                                         {"xlsx", false, {}},
                                         {"t.xls", false, {}},
                                         {"t.xlsx.tsv", false, {}},
                                         {"t.xlsx ", false, {}},
                                         {"", false, {}},
                                         {"c.png", false, PictureFormat::Png},
                                         {"C.PNG", false, PictureFormat::Png},
                                         {".png", false, PictureFormat::Png},
                                         {"c.Svg", false, PictureFormat::Svg},
                                         {".svg", false, PictureFormat::Svg},
                                         {"png", false, {}},
                                         {"c.pnh", false, {}},
                                         {"c.svg.gz", false, {}}}) {
    EXPECT_EQ(IsWorkbookName(c.name), c.workbook) << "'" << c.name << "'";
    PictureFormat format{};
    const bool picture = PictureFormatOf(c.name, format);
    EXPECT_EQ(picture ? std::optional(format) : std::nullopt, c.picture) << "'" << c.name << "'";
  }
}

}  // namespace
}  // namespace pairstat
