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
    // Every third name exists: 0.txt is the example, 3.txt has a value far past the double's
    // range, and 1.missing and 2.missing are never written. So the list mixes 50 plain samples, 50
    // altered ones and 200 failures.
    const std::string name = std::to_string(i) + (i % 3 == 0 ? ".txt" : ".missing");
    if (i % 3 == 0) directory.Write(name, i % 2 == 0 ? kExample : Replaced(kExample, "13.2", "1e4000"));
    list += name + '\0';
  }
  directory.Write("list", list);
  // The sheet is named after the file, so every run writes the same name.
  const auto table = [&](const Arguments& options, const std::map<std::string, std::string>& environment = {}) {
    Arguments arguments = {"--table", "--files0-from=list", "-o", "t.xlsx"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // The missing names make 1 the right exit code for every set of options.
    EXPECT_EQ(Run(arguments, environment).exitCode, 1);
    // The bytes are taken at once, since the next run writes over the same file.
    return ReadFile(directory.path() / "t.xlsx");
  };
  const std::string one = table({"--jobs", "1"});
  // The first round repeats one job, which checks that two runs alike give the same bytes before
  // the number of jobs comes into it.
  for (const char* jobs : {"1", "7", "64"})
    EXPECT_TRUE(table({"--jobs", jobs}) == one) << jobs << " jobs wrote other bytes";
  EXPECT_TRUE(table({}) == one) << "the default jobs wrote other bytes";
  // A locale whose decimal mark is a comma writes the workbook's numbers
  // with points all the same.
  std::filesystem::create_directory(directory.path() / "locales");
  // The locale is built here because the machine may not have it installed; a run that fell back
  // to the C locale would prove nothing about commas.
  ASSERT_TRUE(testing::BuildLocale(directory.path() / "locales", "ru_RU"));
  // The decimal mark is given so that the samples are read the same way as before, and the locale
  // can make a difference only in what is written.
  EXPECT_TRUE(table({"--decimal-mark", "."}, {{"LOCPATH", (directory.path() / "locales").string()},
                                             {"LC_ALL", "ru_RU.UTF-8"}}) == one)
      << "a Russian locale wrote other bytes";
  // The document's date is SOURCE_DATE_EPOCH's.
  const std::string dated = table({}, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  // The date must show in the bytes, or the comparison after this one would hold even if the
  // variable were ignored.
  EXPECT_FALSE(dated == one);
  EXPECT_TRUE(table({"--jobs", "3"}, {{"SOURCE_DATE_EPOCH", "1700000000"}}) == dated);
  // Reads the workbook the last run left, dated 1700000000 seconds after the start of 1970, which
  // is 22:13:20 UTC on 14 November 2023.
  const ProgramResult listing = RunProgram("/usr/bin/unzip", {"-p", "t.xlsx", "docProps/core.xml"},
                                           directory.path().string());
  EXPECT_NE(listing.output.find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">2023-11-14T22:13:20Z"),
            std::string::npos) << listing.output;
}

TEST_F(Workbook, AFileThatCannotBeWrittenLeavesNothing) {
  directory.Write("example.txt", kExample);
  directory.Write("not-a-folder", "");
  // Two ways for the folder to be unusable: a plain file stands in its place, or nothing does.
  // Both kinds of output are tried.
  for (const char* out : {"not-a-folder/t.xlsx", "not-a-folder/t.tsv", "missing/t.xlsx"}) {
    const ProgramResult result = Run({"--table", "-o", out, "example.txt"});
    EXPECT_EQ(result.exitCode, 1) << out;
    EXPECT_EQ(result.output, "");
    // Only the start of the message is compared, so the system's reason after the colon may vary.
    EXPECT_EQ(result.errors.rfind(std::string("pairstat-report: cannot write ") + out + ": ", 0), 0u) << result.errors;
  }
  // A table that stops early leaves an old file as it was, and no other.
  directory.Write("old.xlsx", "old");
  std::filesystem::create_directory(directory.path() / "folder");
  directory.Write("names", std::string("example.txt\0", 12));
  // A folder can be opened as standard input but not read, so the failure comes from reading the
  // names and not from opening the output.
  const ProgramResult stopped = RunProgram(
      "/bin/sh", {"-c", "exec \"$0\" --table -o old.xlsx --files0-from=- <folder", PAIRSTAT_REPORT_TOOL},
      directory.path().string(), {{"LC_ALL", "C"}});
  EXPECT_EQ(stopped.exitCode, 1);
  EXPECT_NE(stopped.errors.find("pairstat-report: cannot read the names in -"), std::string::npos) << stopped.errors;
  std::filesystem::remove(directory.path() / "names");
  EXPECT_EQ(ReadFile(directory.path() / "old.xlsx"), "old");
  // A workbook too large for the file size limit, and a text file: not
  // there at all afterwards.
  std::string list;
  // The names alone come to 22,000 bytes in the text table, well past the limit set below.
  for (int i = 0; i < 2000; ++i) list += "example.txt" + std::string(1, '\0');
  directory.Write("list", list);
  for (const char* out : {"big.xlsx", "big.tsv"}) {
    // Going over the limit normally kills a process by signal. The shell ignores that signal and
    // exec passes this on, so the tool sees a failed write and can report it and remove its file.
    const ProgramResult result = RunProgram(
        "/bin/sh", {"-c", std::string("trap '' XFSZ; ulimit -f 2; exec \"$0\" --table -o ") + out + " --files0-from=list",
                    PAIRSTAT_REPORT_TOOL},
        directory.path().string(), {{"LC_ALL", "C"}});
    EXPECT_EQ(result.exitCode, 1) << out;
    EXPECT_EQ(result.errors.rfind(std::string("pairstat-report: cannot write ") + out + ": ", 0), 0u) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(directory.path() / out));
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    files.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted before they are compared. The full
  // list is checked, which catches a leftover under any name.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"example.txt", "folder", "list", "not-a-folder", "old.xlsx"}))
      << "a temporary file stayed";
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
