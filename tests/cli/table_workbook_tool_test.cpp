// The table as a workbook through the real binary: its cells read back by a
// real spreadsheet program (Gnumeric's ssconvert, headless) against the
// single reports of the same files; the same bytes whatever the jobs, the
// run and the locale; a file that cannot be written leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <map>

#include "tests/cli/tool_threads.h"
#include "tests/support/locales.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunProgram;
using testing::TemporaryDirectory;
using Arguments = std::vector<std::string>;

const std::string kExample = ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt");

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Stepping over the inserted text keeps the loop finite when to contains from, as when 13.2
  // becomes -13.2. An empty from is not allowed.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// A cell as Gnumeric holds it: 40 a number, 60 a string.
struct Cell {
  // Zero is neither of the two types, so a cell that was never filled in fails either check.
  int type = 0;
  std::string text;
};
using Sheet = std::map<std::pair<int, int>, Cell>;

// One pass from left to right, so text that comes out of an entity is not read again: &amp;lt;
// gives &lt; and not <.
std::string XmlUnescaped(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    const std::string entity = text.substr(i + 1, end - i - 1);
    // A numeric reference becomes a single byte, which suits ASCII characters such as a tab,
    // written &#9; or &#x9;. An entity of another name adds nothing.
    if (entity == "amp") out += '&';
    else if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (entity[0] == '#') out += static_cast<char>(std::stoi(entity.substr(entity[1] == 'x' ? 2 : 1), nullptr, entity[1] == 'x' ? 16 : 10));
    // Leaves i on the semicolon, which the loop's own step then passes.
    i = end;
  }
  return out;
}

class Workbook : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::ToolThreadsStart()) GTEST_SKIP() << "the emulator that runs the tool cannot start its threads";
  }
  ProgramResult Run(const Arguments& arguments, std::map<std::string, std::string> environment = {}) {
    environment.emplace("LC_ALL", "C");  // unless given
    // A SOURCE_DATE_EPOCH set around the test run would date the workbook, so it is taken out of
    // the tool's environment unless the test itself passes one.
    const std::vector<std::string> unset =
        environment.count("SOURCE_DATE_EPOCH") != 0 ? std::vector<std::string>{} : std::vector<std::string>{"SOURCE_DATE_EPOCH"};
    return RunProgram(PAIRSTAT_REPORT_TOOL, arguments, directory.path().string(), environment, unset);
  }
  // The sheets of a workbook as Gnumeric reads it, by name.
  std::map<std::string, Sheet> ReadBack(const std::string& workbook) {
    // The converter gets a home folder of its own, so the settings of the user who runs the tests
    // neither affect the reading nor get changed.
    std::filesystem::create_directories(directory.path() / "home");
    const std::string converted = (directory.path() / "read-back.gnumeric").string();
    const ProgramResult conversion =
        RunProgram(PAIRSTAT_SSCONVERT, {"--export-type=Gnumeric_XmlIO:sax", workbook, converted},
                   directory.path().string(), {{"HOME", (directory.path() / "home").string()}, {"LC_ALL", "C"}});
    EXPECT_EQ(conversion.exitCode, 0) << conversion.errors;
    // With -c and -f together gzip passes input that is not compressed through as it is, so the
    // export may be compressed or plain XML.
    const std::string xml = RunProgram("/bin/gzip", {"-dcf", converted}, "/").output;
    std::map<std::string, Sheet> sheets;
    // Each sheet's name, then its cells: <gnm:Cell Row="R" Col="C"
    // ValueType="T" ...>text</gnm:Cell>.
    const auto attribute = [](const std::string& tag, const std::string& name) {
      // The 3 counts the space, the equals sign and the opening quote around the name. The space
      // keeps a longer attribute with the same ending from matching. The tag must hold the
      // attribute, with a whole number as its value.
      const std::size_t at = tag.find(" " + name + "=\"") + name.size() + 3;
      return std::stoi(tag.substr(at, tag.find('"', at) - at));
    };
    // Cells go to the sheet named last; those before any name are passed over. The pointer stays
    // valid as sheets are added, since a map does not move its elements.
    Sheet* sheet = nullptr;
    for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
      // The space at the end of the pattern tells a sheet's own tag from longer ones that begin
      // the same way, such as gnm:Sheets.
      if (xml.compare(at, 11, "<gnm:Sheet ") == 0) {
        const std::size_t name = xml.find("<gnm:Name>", at) + 10;
        sheet = &sheets[XmlUnescaped(xml.substr(name, xml.find('<', name) - name))];
      } else if (xml.compare(at, 10, "<gnm:Cell ") == 0 && sheet != nullptr) {
        const std::size_t close = xml.find('>', at);
        const std::string tag = xml.substr(at, close - at);
        // Cell text has its own < escaped, so the first closing tag after the opening one ends
        // this cell.
        const std::size_t end = xml.find("</gnm:Cell>", close);
        (*sheet)[{attribute(tag, "Row"), attribute(tag, "Col")}] = {
            attribute(tag, "ValueType"), XmlUnescaped(xml.substr(close + 1, end - close - 1))};
      }
    }
    return sheets;
  }
  TemporaryDirectory directory;
};

// A sample whose x are sign, the row's number and exponent: its means reach
// where the double ends.
std::string Scaled(const std::string& sign, const std::string& exponent) {
  std::string file = "x y\r\n";
  // The mean of 1 to 50 is 25.5, so an exponent of E306 gives 2.55E307.
  for (int i = 1; i <= 50; ++i) file += sign + std::to_string(i) + exponent + "\r\n";
  file += "--\r\n";
  // The y cycle through 0.5 to 6.5 whatever the scale of x, so y's mean stays an ordinary number
  // and only figures that depend on x approach the double's ends.
  for (int i = 1; i <= 50; ++i) file += std::to_string(i % 7) + ".5\r\n";
  return file;
}

// Expected values come from running the tool once more on each file alone, not from constants, so
// the workbook and the single report must agree on every figure and status.
TEST_F(Workbook, EachCellHoldsWhatTheReportSaysTyped) {
  std::vector<std::string> names;
  const auto add = [&](const std::string& name, const std::string& bytes) {
    directory.Write(name, bytes);
    names.push_back(name);
  };
  // Names that a spreadsheet would turn into a formula, a number, a truth value, a date or a
  // percentage if they were typed in; each must come back as the same string.
  for (const char* name : {"=1+1", "\"x", "'x", "1e3", "TRUE", "0012", "2024-03-12", "50%", "3,5", "мир.txt",
                           "-x.txt", "a\tb.txt"})
    add(name, kExample);
  add("minus.txt", Replaced(kExample, "13.2", "-13.2"));
  add("near-max.txt", Scaled("-", "E306"));  // x's mean -2.55e307
  add("past-max.txt", Scaled("", "E307"));   // 2.55e308: past the double
  add("negative-past-max.txt", Scaled("-", "E307"));
  // A mean of -2.55E-306 is still a normal double, so it must be a number cell.
  add("near-min.txt", Scaled("-", "E-307"));
  add("past-min.txt", Scaled("", "E-310"));  // 2.55e-309: below its normal numbers
  for (const char* fixture : {"random-huge.txt", "random-tiny.txt", "overflow.txt"})
    add(fixture, ReadFile(std::string(PAIRSTAT_FIXTURES_DIR "/reports/") + fixture));
  add("comma.txt", Replaced(kExample, ".", ","));
  add("bad.txt", Replaced(kExample, "13.2", "'twelve'"));
  names.push_back("missing.txt");

  // The -- is needed for -x.txt, which would otherwise be taken for an option. The output's name
  // also decides the sheet's name looked up below.
  Arguments table = {"--table", "--decimal-mark", ".", "-o", "class-7b.xlsx", "--"};
  table.insert(table.end(), names.begin(), names.end());
  const ProgramResult result = Run(table);
  // Some samples fail, hence the 1, but their reasons belong in the status column and standard
  // error stays empty.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  const auto sheets = ReadBack("class-7b.xlsx");
  ASSERT_EQ(sheets.count("class-7b"), 1u);
  const Sheet& sheet = sheets.at("class-7b");

  const std::vector<std::string> header = {"file", "mean x", "mean y", "Rxy", "a1", "a0", "line", "status"};
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(sheet.at({0, column}).text, header[static_cast<std::size_t>(column)]);
  const std::vector<std::string> labels = {"Среднее значение х=", "Среднее значение y=",
                                           "1.   Оценка коэффициента корреляции Rxy=", "a1=", "a0="};
  std::size_t complete = 0, texts = 0, numbers = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Row 0 holds the header, so the first file is in row 1.
    const int row = static_cast<int>(i) + 1;
    const ProgramResult report = Run({"--decimal-mark", ".", "--", names[i]});
    EXPECT_EQ(sheet.at({row, 0}).type, 60) << names[i];
    EXPECT_EQ(sheet.at({row, 0}).text, names[i]);
    for (int column = 1; column <= 5; ++column) {
      const std::string& label = labels[static_cast<std::size_t>(column - 1)];
      std::string digits;
      // Takes what stands between the label and the end of its line, and the last match wins. For
      // a line a1=0.5 the length is 6 - 3, which leaves 0.5. A report without the label leaves
      // digits empty.
      for (std::size_t at = 0; (at = report.output.find(label, at)) != std::string::npos; at += label.size())
        digits = report.output.substr(at + label.size(), report.output.find('\n', at) - at - label.size());
      const auto found = sheet.find({row, column});
      // A figure the report does not give may be either a missing cell or an empty one.
      if (digits.empty()) {
        EXPECT_TRUE(found == sheet.end() || found->second.text.empty()) << names[i] << " " << column;
        continue;
      }
      ASSERT_TRUE(found != sheet.end()) << names[i] << " " << column;
      // Read wider than a double, to tell where the double's range ends.
      const long double wide = std::strtold(digits.c_str(), nullptr);
      const auto expected = static_cast<double>(wide);
      // Zero is named apart because it is below DBL_MIN and yet a number. Infinities and NaN fail
      // the first comparison and so are expected as text, like 2.55E308.
      if (std::fabs(wide) <= DBL_MAX && (wide == 0 || std::fabs(wide) >= DBL_MIN)) {
        EXPECT_EQ(found->second.type, 40) << names[i] << " " << column << " " << digits;
        // Gnumeric holds a long double; the double nearest it is the cell's.
        EXPECT_EQ(static_cast<double>(std::strtold(found->second.text.c_str(), nullptr)), expected)
            << names[i] << " " << column << " " << digits << " read back as " << found->second.text;
        ++numbers;
      } else {
        EXPECT_EQ(found->second.type, 60) << names[i] << " " << column;
        // Outside the range the cell must repeat the report's digits character for character, with
        // no rounding.
        EXPECT_EQ(found->second.text, digits) << names[i] << " " << column;
        ++texts;
      }
    }
    // The status is the report's standard error without its last line feed, and with inner ones as
    // spaces so that it stays on one line; a complete report has ok instead.
    std::string status = report.errors;
    if (!status.empty()) status.pop_back();
    std::replace(status.begin(), status.end(), '\n', ' ');
    if (report.exitCode == 0) status = "ok", ++complete;
    EXPECT_EQ(sheet.at({row, 7}).type, 60);
    EXPECT_EQ(sheet.at({row, 7}).text, status) << names[i];
  }
  EXPECT_EQ(sheet.count({static_cast<int>(names.size()) + 1, 0}), 0u) << "one row a file";
  // These floors keep the loop from passing with a branch hardly used. Twelve copies of the
  // example under odd names, with five figures each, already make 60 numbers.
  EXPECT_GE(texts, 4u) << "the far ends are not reached";
  EXPECT_GE(numbers, 60u);
  // The line, a number.
  const std::size_t comma = static_cast<std::size_t>(std::find(names.begin(), names.end(), "comma.txt") - names.begin());
  EXPECT_EQ(sheet.at({static_cast<int>(comma) + 1, 6}).type, 40);
  EXPECT_EQ(sheet.at({static_cast<int>(comma) + 1, 6}).text, "2");

  // The counts stand beside their labels: all files, then the complete ones, then the rest, which
  // must add up to the first.
  const Sheet& summary = sheets.at("summary");
  EXPECT_EQ(summary.at({0, 0}).text, "files");
  EXPECT_EQ(summary.at({0, 1}).text, std::to_string(names.size()));
  EXPECT_EQ(summary.at({1, 1}).text, std::to_string(complete));
  EXPECT_EQ(summary.at({2, 1}).text, std::to_string(names.size() - complete));
}

TEST_F(Workbook, SameFilesGiveTheSameBytes) {
  std::string list;
  for (int i = 0; i < 300; ++i) {
    const std::string name = std::to_string(i) + (i % 3 == 0 ? ".txt" : ".missing");
    if (i % 3 == 0) directory.Write(name, i % 2 == 0 ? kExample : Replaced(kExample, "13.2", "1e4000"));
    list += name + '\0';
  }
  directory.Write("list", list);
  // The sheet is named after the file, so every run writes the same name.
  const auto table = [&](const Arguments& options, const std::map<std::string, std::string>& environment = {}) {
    Arguments arguments = {"--table", "--files0-from=list", "-o", "t.xlsx"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    EXPECT_EQ(Run(arguments, environment).exitCode, 1);
    return ReadFile(directory.path() / "t.xlsx");
  };
  const std::string one = table({"--jobs", "1"});
  for (const char* jobs : {"1", "7", "64"})
    EXPECT_TRUE(table({"--jobs", jobs}) == one) << jobs << " jobs wrote other bytes";
  EXPECT_TRUE(table({}) == one) << "the default jobs wrote other bytes";
  // A locale whose decimal mark is a comma writes the workbook's numbers
  // with points all the same.
  std::filesystem::create_directory(directory.path() / "locales");
  ASSERT_TRUE(testing::BuildLocale(directory.path() / "locales", "ru_RU"));
  EXPECT_TRUE(table({"--decimal-mark", "."}, {{"LOCPATH", (directory.path() / "locales").string()},
                                             {"LC_ALL", "ru_RU.UTF-8"}}) == one)
      << "a Russian locale wrote other bytes";
  // The document's date is SOURCE_DATE_EPOCH's; the epoch itself, which
  // the library would take for "now", a second after it.
  for (const auto& [epoch, date] : {std::pair{"1700000000", "2023-11-14T22:13:20Z"}, {"0", "1970-01-01T00:00:01Z"}}) {
    const std::string dated = table({}, {{"SOURCE_DATE_EPOCH", epoch}});
    EXPECT_FALSE(dated == one) << epoch;
    EXPECT_TRUE(table({"--jobs", "3"}, {{"SOURCE_DATE_EPOCH", epoch}}) == dated) << epoch;
    const ProgramResult listing = RunProgram("/usr/bin/unzip", {"-p", "t.xlsx", "docProps/core.xml"},
                                             directory.path().string());
    EXPECT_NE(listing.output.find(std::string("<dcterms:created xsi:type=\"dcterms:W3CDTF\">") + date),
              std::string::npos) << listing.output;
  }
}

TEST_F(Workbook, AFileThatCannotBeWrittenLeavesNothing) {
  directory.Write("example.txt", kExample);
  directory.Write("not-a-folder", "");
  // A folder by the output's name is met only when the written file is
  // moved into place.
  std::filesystem::create_directory(directory.path() / "a-folder.xlsx");
  std::filesystem::create_directory(directory.path() / "a-folder.tsv");
  for (const auto& [out, reason] : {std::pair{"not-a-folder/t.xlsx", "Not a directory"}, {"not-a-folder/t.tsv", "Not a directory"},
                                    {"missing/t.xlsx", "No such file or directory"}, {"a-folder.xlsx", "Is a directory"},
                                    {"a-folder.tsv", "Is a directory"}}) {
    const ProgramResult result = Run({"--table", "-o", out, "example.txt"});
    EXPECT_EQ(result.exitCode, 1) << out;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, std::string("pairstat-report: cannot write ") + out + ": " + reason + "\n");
  }
  // A table that stops early leaves an old file as it was, and no other.
  directory.Write("old.xlsx", "old");
  std::filesystem::create_directory(directory.path() / "folder");
  directory.Write("names", std::string("example.txt\0", 12));
  const ProgramResult stopped = RunProgram(
      "/bin/sh", {"-c", "exec \"$0\" --table -o old.xlsx --files0-from=- <folder", PAIRSTAT_REPORT_TOOL},
      directory.path().string(), {{"LC_ALL", "C"}});
  EXPECT_EQ(stopped.exitCode, 1);
  // Nothing else on standard error: in the sanitizer build, no workbook
  // left unfreed.
  EXPECT_EQ(stopped.errors, "pairstat-report: cannot read the names in -: Is a directory\n");
  std::filesystem::remove(directory.path() / "names");
  EXPECT_EQ(ReadFile(directory.path() / "old.xlsx"), "old");
  // A workbook too large for the file size limit, and a text file: not
  // there at all afterwards.
  std::string list;
  for (int i = 0; i < 2000; ++i) list += "example.txt" + std::string(1, '\0');
  directory.Write("list", list);
  for (const char* out : {"big.xlsx", "big.tsv"}) {
    const ProgramResult result = RunProgram(
        "/bin/sh", {"-c", std::string("trap '' XFSZ; ulimit -f 2; exec \"$0\" --table -o ") + out + " --files0-from=list",
                    PAIRSTAT_REPORT_TOOL},
        directory.path().string(), {{"LC_ALL", "C"}});
    EXPECT_EQ(result.exitCode, 1) << out;
    // The system's reason, not the library's words for a failed write.
    EXPECT_EQ(result.errors, std::string("pairstat-report: cannot write ") + out + ": File too large\n");
    EXPECT_FALSE(std::filesystem::exists(directory.path() / out));
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a-folder.tsv", "a-folder.xlsx", "example.txt", "folder", "list", "not-a-folder",
                                              "old.xlsx"}))
      << "a temporary file stayed";
}

// The text of an element of xml: the attribute name of the first tag that
// begins with open, from at on.
std::string AttributeOf(const std::string& xml, const std::string& open, const std::string& name, std::size_t at = 0) {
  const std::size_t tag = xml.find(open, at);
  if (tag == std::string::npos) return "";
  const std::size_t close = xml.find('>', tag);
  const std::size_t value = xml.find(" " + name + "=\"", tag);
  if (value == std::string::npos || value > close) return "";
  const std::size_t start = value + name.size() + 3;
  return xml.substr(start, xml.find('"', start) - start);
}

// The i-th element (from 0) that begins with open in xml, from at on.
std::size_t NthElement(const std::string& xml, const std::string& open, int i, std::size_t at = 0) {
  for (at = xml.find(open, at); i > 0 && at != std::string::npos; --i) at = xml.find(open, at + 1);
  return at;
}

// What a person sees of the cells: each estimate with as many decimals as
// the report shows, a failed row's cells filled in its colour, columns as
// wide as their longest text, counted in characters, the document's date
// fixed, and a name too long for a cell cut to the most a cell holds.
TEST_F(Workbook, CellsLookAsTheReportShowsThem) {
  directory.Write("example.txt", kExample);
  const std::string longName = "выборка-класса-семь.txt";  // 23 characters, 40 bytes
  directory.Write(longName, kExample);
  const ProgramResult result = Run({"--table", "--decimal-mark", ".", "-o", "t.xlsx", "example.txt", longName, "missing.txt"});
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  const auto part = [&](const char* workbook, const char* name) {
    return RunProgram("/usr/bin/unzip", {"-p", workbook, name}, directory.path().string()).output;
  };
  std::string sheet = part("t.xlsx", "xl/worksheets/sheet1.xml");
  const std::string styles = part("t.xlsx", "xl/styles.xml");
  const auto formatOf = [&](const std::string& cell) {
    const std::string style = AttributeOf(sheet, "<c r=\"" + cell + "\"", "s");
    const std::size_t xf = NthElement(styles, "<xf ", std::stoi(style.empty() ? "0" : style), styles.find("<cellXfs"));
    return std::pair{AttributeOf(styles, "<xf ", "numFmtId", xf), AttributeOf(styles, "<xf ", "fillId", xf)};
  };
  const auto formatCode = [&](const std::string& id) { return AttributeOf(styles, "<numFmt numFmtId=\"" + id + "\"", "formatCode"); };
  // The report of example.txt: 7.788, 170.76, 0.80187331172494, 15.3429218867395, 51.2693243460726.
  const std::pair<const char*, const char*> decimals[] = {
      {"B2", "0.000"}, {"C2", "0.00"}, {"D2", "0.00000000000000"}, {"E2", "0.0000000000000"}, {"F2", "0.0000000000000"}};
  for (const auto& [cell, code] : decimals) EXPECT_EQ(formatCode(formatOf(cell).first), code) << cell;
  // The failed row, every cell of it; the rows before, none.
  const std::string fill = formatOf("A4").second;
  ASSERT_NE(fill, "");
  ASSERT_NE(fill, "0");
  for (const char* cell : {"B4", "D4", "G4", "H4"}) EXPECT_EQ(formatOf(cell).second, fill) << cell;
  for (const char* cell : {"A2", "H2", "A3", "H3"}) EXPECT_EQ(formatOf(cell).second, "0") << cell;
  const std::size_t fills = styles.find("<fills");
  EXPECT_EQ(AttributeOf(styles, "<fgColor ", "rgb", NthElement(styles, "<fill>", std::stoi(fill), fills)), "FFF8D7DA");
  // Widths: the names' column by the longest name's characters and one
  // more; the estimates' at most three more than their longest text.
  const auto width = [&](int column) {
    return std::stod(AttributeOf(sheet, "<col min=\"" + std::to_string(column) + "\"", "width"));
  };
  EXPECT_EQ(static_cast<int>(width(1)), 23 + 1);
  const std::pair<int, std::size_t> estimates[] = {{2, 6}, {3, 6}, {4, 16}, {5, 16}, {6, 16}};  // "mean x", "170.76", ...
  for (const auto& [column, longest] : estimates) {
    EXPECT_GE(width(column), static_cast<double>(longest) + 1) << column;
    EXPECT_LE(width(column), static_cast<double>(longest) + 4) << column;
  }
  EXPECT_NE(part("t.xlsx", "docProps/core.xml").find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">2000-01-01T00:00:00Z"),
            std::string::npos);
  // A name too long for a cell: the most a cell holds, 32767 characters.
  EXPECT_EQ(Run({"--table", "-o", "long.xlsx", std::string(40000, 'n')}).exitCode, 1);
  sheet = part("long.xlsx", "xl/worksheets/sheet1.xml");
  const std::size_t text = sheet.find("<t>", sheet.find("<row r=\"2\"")) + 3;
  const std::string name = sheet.substr(text, sheet.find("</t>", text) - text);
  EXPECT_EQ(std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }),
            32767);
}

// A failed row's number and a complete row's number in the next format up
// (one decimal, fixed and scientific) each keep their own format: the
// failed one filled, the other not; and the sheet sets the widths of its
// eight columns, no more, and a filter over every row.
TEST_F(Workbook, FailedAndCompleteRowsKeepTheirOwnNumberFormats) {
  std::string wide = "x y\r\n", constant = "x y\r\n", whole = "x y\r\n";
  for (int i = 1; i <= 50; ++i) {
    wide += i % 2 == 0 ? "20000000000000000\r\n" : "10000000000000000\r\n";  // mean x 1.5E16
    constant += "2.5\r\n";  // mean x 2.5, then no correlation
    whole += i % 2 == 0 ? "4\r\n" : "2\r\n";  // mean x 3
  }
  wide += "--\r\n";
  constant += "--\r\n";
  whole += "--\r\n";
  for (int i = 1; i <= 50; ++i) {
    wide += std::to_string(i) + "\r\n";
    constant += std::to_string(i) + "\r\n";
    whole += std::to_string(i) + "\r\n";
  }
  directory.Write("wide.txt", wide);
  directory.Write("constant.txt", constant);
  directory.Write("whole.txt", whole);
  directory.Write("bad.txt", Replaced(kExample, "13.2", "'twelve'"));
  const ProgramResult result =
      Run({"--table", "--decimal-mark", ".", "-o", "t.xlsx", "wide.txt", "constant.txt", "whole.txt", "bad.txt"});
  EXPECT_EQ(result.exitCode, 1) << result.errors;
  const auto part = [&](const char* name) {
    return RunProgram("/usr/bin/unzip", {"-p", "t.xlsx", name}, directory.path().string()).output;
  };
  const std::string sheet = part("xl/worksheets/sheet1.xml"), styles = part("xl/styles.xml");
  const auto formatOf = [&](const std::string& cell) {
    const std::string style = AttributeOf(sheet, "<c r=\"" + cell + "\"", "s");
    const std::size_t xf = NthElement(styles, "<xf ", std::stoi(style.empty() ? "0" : style), styles.find("<cellXfs"));
    return std::pair{AttributeOf(styles, "<xf ", "numFmtId", xf), AttributeOf(styles, "<xf ", "fillId", xf)};
  };
  const auto [wideFormat, wideFill] = formatOf("B2");
  const auto [constantFormat, constantFill] = formatOf("B3");
  EXPECT_EQ(AttributeOf(styles, "<numFmt numFmtId=\"" + wideFormat + "\"", "formatCode"), "0.0E+00");
  EXPECT_EQ(wideFill, "0");
  EXPECT_EQ(AttributeOf(styles, "<numFmt numFmtId=\"" + constantFormat + "\"", "formatCode"), "0.0");
  // A whole number shows no decimal mark, a line number neither.
  const std::string wholeFormat = formatOf("B4").first, lineFormat = formatOf("G5").first;
  EXPECT_EQ(AttributeOf(styles, "<numFmt numFmtId=\"" + wholeFormat + "\"", "formatCode"), "0");
  EXPECT_EQ(AttributeOf(styles, "<numFmt numFmtId=\"" + lineFormat + "\"", "formatCode"), "0");
  // Only the header row is frozen.
  EXPECT_EQ(AttributeOf(sheet, "<pane ", "ySplit"), "1");
  EXPECT_EQ(AttributeOf(sheet, "<pane ", "xSplit"), "");
  EXPECT_NE(sheet.find("<col min=\"8\""), std::string::npos);
  EXPECT_EQ(sheet.find("<col min=\"9\""), std::string::npos);
  EXPECT_NE(sheet.find("<autoFilter ref=\"A1:H5\"/>"), std::string::npos) << "the filter takes every row";
  EXPECT_NE(constantFill, "0");
}

TEST_F(Workbook, ATableOfCompleteReportsIsASuccess) {
  directory.Write("a.txt", kExample);
  directory.Write("b.txt", Replaced(kExample, "13.2", "-13.2"));
  const ProgramResult result = Run({"--table", "-o", "t.xlsx", "a.txt", "b.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  const Sheet sheet = ReadBack("t.xlsx").at("t");
  EXPECT_EQ(sheet.at({1, 7}).text, "ok");
  EXPECT_EQ(sheet.at({2, 7}).text, "ok");
  EXPECT_EQ(sheet.count({3, 0}), 0u);
}

// One name is missing on purpose, so the comparison covers a failed row as well as a complete one,
// and the exit code must still be 1 when the table goes to a file.
TEST_F(Workbook, ATextFileIsTheTableOnStandardOutput) {
  directory.Write("example.txt", kExample);
  const ProgramResult plain = Run({"--table", "example.txt", "missing.txt"});
  const ProgramResult file = Run({"--table", "--output=table.tsv", "example.txt", "missing.txt"});
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_EQ(file.output, "");
  EXPECT_EQ(ReadFile(directory.path() / "table.tsv"), plain.output);
}

}  // namespace
}  // namespace pairstat
