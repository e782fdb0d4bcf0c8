// pairstat-report --table through the real binary: each row against the
// single-file report of its file, the same bytes whatever the jobs, names
// from a stream, rows while the names still come, and the progress line on
// a terminal.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "analysis/extended.h"
#include "analysis/failures.h"
#include "analysis/text_to_number.h"
#include "tests/cli/started_tool.h"
#include "tests/cli/tool_threads.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunProgram;
using testing::StartedProgram;
using testing::TemporaryDirectory;
using Arguments = std::vector<std::string>;
using namespace std::chrono_literals;

const std::string kExample = ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt");
const std::map<std::string, std::string> kCLocale = {{"LC_ALL", "C"}};

// file with its line number replaced by text.
std::string WithLine(const std::string& file, int number, const std::string& text) {
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) start = file.find("\r\n", start) + 2;
  return file.substr(0, start) + text + file.substr(file.find("\r\n", start));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A text field as the table writes it, for the names and messages of these
// tests: control characters escaped, a formula's first character guarded.
std::string AsTableText(std::string text) {
  text = Replaced(Replaced(Replaced(text, "\\", "\\\\"), "\t", "\\t"), "\n", "\\n");
  const std::size_t first = text.find_first_not_of('\'');
  if (first != std::string::npos && std::string("=+-@").find(text[first]) != std::string::npos) text = "'" + text;
  return text;
}

// The lines of a sample file as the tool splits them: at CR LF or CR, and
// at LF alone too when lfEnds; a byte 26 ends the file.
std::vector<std::string> SampleLines(std::string bytes, bool lfEnds) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || (lfEnds && bytes[i] == '\n')) {
      lines.push_back(line);
      line.clear();
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The line of a failed conversion: the first of the 100 value lines (2 to
// 51 and 53 to 102) that is no number with mark; lines past the end read
// empty.
int FirstBadLine(const std::string& bytes, char mark, bool lfEnds) {
  const std::vector<std::string> lines = SampleLines(bytes, lfEnds);
  const ExtendedArithmetic arithmetic;
  for (int number = 2; number <= 102; ++number) {
    if (number == 52) continue;
    const auto index = static_cast<std::size_t>(number - 1);
    try {
      TextToNumber(index < lines.size() ? lines[index] : "", mark);
    } catch (const EConvertError&) {
      return number;
    }
  }
  return 0;
}

// The row the table must give for a file, read off its single report: the
// number after each estimate's label; the line, for a line that did not
// convert, found in the file itself; and the reason on standard error with
// its hint on the line after it.
std::string RowOfTheReport(const std::string& name, const ProgramResult& report, const std::string& file = "",
                           char mark = '.', bool lfEnds = false) {
  std::string row = AsTableText(name);
  for (const std::string label : {"Среднее значение х=", "Среднее значение y=",
                                  "1.   Оценка коэффициента корреляции Rxy=", "a1=", "a0="}) {
    row += '\t';
    for (const std::string& line : Lines(report.output))
      if (line.rfind(label, 0) == 0) row += line.substr(label.size());
  }
  std::string status = report.errors;
  if (!status.empty() && status.back() == '\n') status.pop_back();
  std::replace(status.begin(), status.end(), '\n', ' ');
  const bool atLine = status.find("is not a valid floating point value.") != std::string::npos;
  row += '\t' + (atLine ? std::to_string(FirstBadLine(file, mark, lfEnds)) : "");
  return row + '\t' + (report.exitCode == 0 ? "ok" : AsTableText(status));
}

const std::string kHeader = "file\tmean x\tmean y\tRxy\ta1\ta0\tline\tstatus";

class Table : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::ToolThreadsStart()) GTEST_SKIP() << "the emulator that runs the tool cannot start its threads";
  }
  ProgramResult Run(const Arguments& arguments) {
    // Bounded in time: a name that blocked the batch fails the test.
    Arguments words = {"60", PAIRSTAT_REPORT_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram("/usr/bin/timeout", words, directory.path().string(), kCLocale);
  }
  std::unique_ptr<StartedProgram> Start(const Arguments& arguments, StartedProgram::Sink output,
                                        StartedProgram::Sink errors) {
    return std::make_unique<StartedProgram>(PAIRSTAT_REPORT_TOOL, arguments, directory.path().string(), kCLocale,
                                            output, errors);
  }
  // Names the files of every kind these tests use: samples that load, fail
  // part way, or fail at once, and names that are no regular file.
  std::vector<std::string> MakeFixtures() {
    std::vector<std::string> names;
    const auto add = [&](const std::string& name, const std::string& bytes) {
      directory.Write(name, bytes);
      names.push_back(name);
    };
    add("example.txt", kExample);
    for (const auto& entry : std::filesystem::directory_iterator(PAIRSTAT_FIXTURES_DIR "/reports"))
      if (entry.path().extension() == ".txt") add(entry.path().filename().string(), ReadFile(entry.path()));
    add("comma.txt", Replaced(kExample, ".", ","));
    add("line-feeds.txt", Replaced(kExample, "\r\n", "\n"));
    add("tab.txt", WithLine(kExample, 5, "\t1"));
    add("minus.txt", WithLine(kExample, 7, "-x"));
    add("windows-1251.txt", WithLine(kExample, 53, "\xEE\xF8\xE8\xE1\xEA\xE0"));
    add("empty.txt", "");
    std::filesystem::create_directory(directory.path() / "folder");
    ::mkfifo((directory.path() / "fifo").c_str(), 0600);
    std::filesystem::create_symlink("nowhere", directory.path() / "dangling");
    std::filesystem::create_symlink("/dev/null", directory.path() / "device");
    for (const char* name : {"missing.txt", "folder", "fifo", "dangling", "device", ""}) names.push_back(name);
    return names;
  }
  TemporaryDirectory directory;
};

TEST_F(Table, EachRowSaysWhatTheReportOfItsFileSays) {
  const std::vector<std::string> names = MakeFixtures();
  for (const Arguments& options : {Arguments{"--decimal-mark", "."}, Arguments{"--decimal-mark", ","},
                                   Arguments{"--decimal-mark", ".", "--accept-lf"}}) {
    std::vector<std::string> expected = {kHeader};
    for (const std::string& name : names) {
      Arguments single = options;
      single.insert(single.end(), {"--", name});
      std::string bytes;
      if (std::filesystem::is_regular_file(directory.path() / name)) bytes = ReadFile(directory.path() / name);
      expected.push_back(RowOfTheReport(name, Run(single), bytes, options[1][0], options.size() == 3));
    }
    Arguments table = options;
    table.insert(table.end(), {"--table", "--"});
    table.insert(table.end(), names.begin(), names.end());
    const ProgramResult result = Run(table);
    EXPECT_EQ(result.exitCode, 1) << options[1];
    EXPECT_EQ(Lines(result.output), expected) << options[1];
    EXPECT_EQ(result.errors, "");
  }
}

TEST_F(Table, HintsSayHowToReadTheFile) {
  MakeFixtures();
  struct Case {
    Arguments options;
    std::string name, status;
  };
  const std::vector<Case> cases = {
      {{"--decimal-mark", "."}, "comma.txt", "'13,2' is not a valid floating point value. (--decimal-mark , reads this number)"},
      {{"--decimal-mark", ","}, "example.txt", "'13.2' is not a valid floating point value. (--decimal-mark . reads this number)"},
      {{"--decimal-mark", "."}, "line-feeds.txt", "'' is not a valid floating point value. (lines end in LF alone: --accept-lf reads them)"},
      {{"--decimal-mark", "."}, "tab.txt", "'\\t1' is not a valid floating point value."},
      {{"--decimal-mark", "."}, "missing.txt", "File not found."},
  };
  for (const Case& c : cases) {
    Arguments table = c.options;
    table.insert(table.end(), {"--table", c.name});
    const std::string row = Lines(Run(table).output).at(1);
    EXPECT_EQ(row.substr(row.rfind('\t') + 1), c.status) << c.name;
  }
  for (const char* name : {"folder", "fifo", "device"}) {
    const ProgramResult single = Run({"--", name});
    EXPECT_EQ(single.errors, "File access denied.\n(not a regular file: a folder, a device or a pipe)\n") << name;
    EXPECT_EQ(Lines(Run({"--table", name}).output).at(1),
              std::string(name) + "\t\t\t\t\t\t\tFile access denied. (not a regular file: a folder, a device or a pipe)");
  }
  directory.Write("locked", kExample);
  std::filesystem::permissions(directory.path() / "locked", std::filesystem::perms::none);
  if (::geteuid() != 0) {
    EXPECT_EQ(Run({"--", "locked"}).errors, "File access denied.\n") << "a hint for a plain refusal";
  }
}

// A line of megabytes: the single report quotes it whole, the table's row
// short; a long line that is still a number gives the same numbers in both.
TEST_F(Table, LongLinesCostTheTableLittleAndChangeNoNumber) {
  const std::string huge = "1" + std::string(3'000'000, 'x');
  directory.Write("huge.txt", WithLine(kExample, 5, huge));
  const ProgramResult single = Run({"huge.txt"});
  EXPECT_EQ(single.errors, "'" + huge + "' is not a valid floating point value.\n");
  const std::vector<std::string> rows = Lines(Run({"--table", "huge.txt"}).output);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], "huge.txt\t\t\t\t\t\t5\t'1" + std::string(137, 'x') + "…" + std::string(22, 'x') +
                         "' is not a valid floating point value.");
  // Runs of spaces and zeros far past what a job holds, and numbers that
  // only the bytes past it make invalid.
  const std::string blanks(300'000, ' '), zeros(300'000, '0');
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"spaces.txt", blanks + "7.5" + blanks},
      {"zeros.txt", zeros + "7.5"},
      {"fraction.txt", "0." + zeros + "1"},
      {"exponent.txt", "7.5E" + zeros + "3"},
      {"zero-byte.txt", "7.5" + std::string(1, '\0') + std::string(300'000, 'x')},
      {"late-letter.txt", "7.5" + blanks + "x"},
      {"late-digit.txt", blanks + "1" + blanks + "2"},
      {"many-digits.txt", "1" + zeros},
      {"long-number.txt", std::string(200'000, '1')},
  };
  Arguments table = {"--table"};
  for (const auto& [name, line] : lines) {
    directory.Write(name, WithLine(kExample, 40, line));
    table.push_back(name);
  }
  const std::vector<std::string> tableRows = Lines(Run(table).output);
  ASSERT_EQ(tableRows.size(), lines.size() + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ProgramResult report = Run({lines[i].first});
    const std::string& row = tableRows[i + 1];
    if (report.exitCode == 0) {
      EXPECT_EQ(row, RowOfTheReport(lines[i].first, report)) << lines[i].first;
    } else {
      EXPECT_EQ(row.substr(0, row.find('\t', lines[i].first.size() + 6)), lines[i].first + "\t\t\t\t\t\t40")
          << lines[i].first;
      EXPECT_NE(row.find("is not a valid floating point value."), std::string::npos) << lines[i].first;
    }
  }
  // The cases on both sides of the bound.
  EXPECT_EQ(Run({"spaces.txt"}).exitCode, 0);
  EXPECT_EQ(Run({"fraction.txt"}).exitCode, 0);
  EXPECT_EQ(Run({"late-letter.txt"}).exitCode, 1);
  EXPECT_EQ(Run({"many-digits.txt"}).exitCode, 1);
}

TEST_F(Table, OneJobAndManyWriteTheSameBytes) {
  const std::vector<std::string> fixtures = MakeFixtures();
  std::string list;
  for (int i = 0; i < 500; ++i) list += fixtures[static_cast<std::size_t>(i * 7) % fixtures.size()] + '\0';
  directory.Write("list", list);
  const ProgramResult one = Run({"--table", "--jobs", "1", "--files0-from=list"});
  EXPECT_EQ(one.exitCode, 1);
  EXPECT_EQ(Lines(one.output).size(), 501u);
  for (const char* jobs : {"2", "15", "300", "1024"}) {  // 1024: the most it takes
    const ProgramResult many = Run({"--table", "--jobs", jobs, "--files0-from", "list"});
    EXPECT_EQ(many.exitCode, 1) << jobs;
    EXPECT_TRUE(many.output == one.output) << jobs << " jobs wrote other bytes";
  }
  EXPECT_TRUE(Run({"--table", "--files0-from=list"}).output == one.output) << "the default jobs wrote other bytes";
}

TEST_F(Table, NamesFromAStreamEndedByZeroBytes) {
  directory.Write("example.txt", kExample);
  const std::string ok = RowOfTheReport("example.txt", Run({"example.txt"}));
  // An empty name between two zeros; the last name without its zero.
  directory.Write("list", std::string("example.txt\0\0missing.txt\0example.txt", 36));
  const std::vector<std::string> rows = {kHeader, ok, "\t\t\t\t\t\t\tFile not found.",
                                         "missing.txt\t\t\t\t\t\t\tFile not found.", ok};
  ProgramResult result = Run({"--table", "--files0-from=list"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Lines(result.output), rows);
  // From standard input.
  result = RunProgram("/bin/sh", {"-c", "exec \"$0\" --table --files0-from=- <list", PAIRSTAT_REPORT_TOOL},
                      directory.path().string(), kCLocale);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Lines(result.output), rows);
  // An empty stream makes a table without rows.
  directory.Write("none", "");
  result = Run({"--table", "--files0-from=none"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kHeader + "\n");
}

TEST_F(Table, NamesAreOpenedByteForByteAndWrittenAsOneSafeField) {
  struct Name {
    std::string file;
    std::string shown;
  };
  const std::vector<Name> names = {
      {"a\tb.txt", "a\\tb.txt"},           {"line\nfeed.txt", "line\\nfeed.txt"},
      {"return\r.txt", "return\\r.txt"},    {"back\\slash.txt", "back\\\\slash.txt"},
      {"=SUM(A1).txt", "'=SUM(A1).txt"},   {"+1.txt", "'+1.txt"},
      {"-1.txt", "'-1.txt"},               {"@at.txt", "'@at.txt"},
      {"'=quoted.txt", "''=quoted.txt"},   {"'plain.txt", "'plain.txt"},
      {"\xE9t\xE9.txt", "\\xE9t\\xE9.txt"}, {"мир.txt", "мир.txt"},
      {"bell\x07.txt", "bell\\x07.txt"},
  };
  std::string list;
  for (const Name& name : names) {
    directory.Write(name.file, kExample);
    list += name.file + '\0';
  }
  directory.Write("list", list);
  const std::string values = RowOfTheReport("", Run({PAIRSTAT_EXAMPLES_DIR "/data.txt"}));
  std::vector<std::string> expected = {kHeader};
  for (const Name& name : names) expected.push_back(name.shown + values);
  for (const char* locale : {"C", "C.UTF-8"}) {
    const ProgramResult result = RunProgram(PAIRSTAT_REPORT_TOOL, {"--table", "--files0-from=list"},
                                            directory.path().string(), {{"LC_ALL", locale}});
    EXPECT_EQ(result.exitCode, 0) << locale;
    EXPECT_EQ(Lines(result.output), expected) << locale;
  }
}

TEST_F(Table, ExitsWithZeroOnlyWhenEveryReportIsComplete) {
  directory.Write("example.txt", kExample);
  ProgramResult result = Run({"--table", "example.txt", "example.txt"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Lines(result.output).size(), 3u);
  result = Run({"--table", "example.txt", "missing.txt", "example.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Lines(result.output).size(), 4u);
  EXPECT_EQ(result.errors, "");
  result = Run({"--table", "--files0-from=missing-list"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "pairstat-report: cannot read the names in missing-list: No such file or directory\n");
  std::filesystem::create_directory(directory.path() / "folder");
  result = Run({"--table", "--files0-from=folder"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kHeader + "\n");
  EXPECT_EQ(result.errors, "pairstat-report: cannot read the names in folder: Is a directory\n");
}

TEST_F(Table, RowsThatCannotBeWrittenStopTheBatch) {
  directory.Write("example.txt", kExample);
  std::string list;
  for (int i = 0; i < 5000; ++i) list += "example.txt" + std::string(1, '\0');
  directory.Write("list", list);
  for (const auto& [redirection, reason] : {std::pair{">/dev/full", "No space left on device"},
                                            std::pair{">&-", "Bad file descriptor"}}) {
    for (const char* names : {"--files0-from=list", "example.txt"}) {
      // A library preloaded into every program may open a file as the
      // program starts and so be given the closed standard output (as
      // libfaketime's shared clock is): the tool runs without it.
      const ProgramResult result = RunProgram(
          "/bin/sh", {"-c", std::string("exec timeout 60 \"$0\" --table ") + names + " " + redirection, PAIRSTAT_REPORT_TOOL},
          directory.path().string(), kCLocale, {"LD_PRELOAD"});
      EXPECT_EQ(result.exitCode, 1) << redirection << " " << names;
      EXPECT_EQ(result.errors, std::string("pairstat-report: cannot write the report: ") + reason + "\n")
          << redirection << " " << names;
    }
  }
}

TEST_F(Table, ThreadsThatCannotStartAreAFailure) {
#ifdef PAIRSTAT_REPORT_TOOL_EMULATED
  GTEST_SKIP() << "the emulator that runs the tool needs a thread of its own within the limit";
#endif
  // One process for the user at most: no thread can start. Root is above
  // that limit, so root runs the tool as nobody: a copy of it, in a folder
  // that nobody can reach, as the build's may not be.
  Arguments words = {"--nproc=1", PAIRSTAT_REPORT_TOOL, "--table", "none"};
  std::string program = "/usr/bin/prlimit";
  if (::geteuid() == 0) {
    // In a user namespace that does not map nobody's id, root cannot become
    // nobody: tried first with the same options on a program that does
    // nothing.
    const Arguments asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups"};
    Arguments probe = asNobody;
    probe.push_back("/bin/true");
    if (const ProgramResult taken = RunProgram("/usr/bin/setpriv", probe, "/", kCLocale); taken.exitCode != 0)
      GTEST_SKIP() << "root cannot run a program as user 65534 here: " << taken.errors;
    using std::filesystem::perms;
    std::filesystem::permissions(directory.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                       perms::others_read | perms::others_exec);
    words[1] = (directory.path() / "pairstat-report").string();
    std::filesystem::copy_file(PAIRSTAT_REPORT_TOOL, words[1]);
    words.insert(words.begin(), program);
    words.insert(words.begin(), asNobody.begin(), asNobody.end());
    program = "/usr/bin/setpriv";
  }
  // The leak checker of a sanitizer build needs a thread of its own at the end.
  const ProgramResult result = RunProgram(program, words, "/", {{"LC_ALL", "C"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kHeader + "\n");
  EXPECT_EQ(result.errors, "pairstat-report: cannot start a thread: Resource temporarily unavailable\n");
  // As nobody, who runs nothing else, the limit can leave room for exactly
  // one thread: the names' reader starts, no worker does. The names come
  // from a FIFO that this test holds open and never writes, so that the
  // reader stays until the batch stops it.
  if (program != "/usr/bin/setpriv") return;
  const std::string fifo = (directory.path() / "names").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  *std::find(words.begin(), words.end(), "--nproc=1") = "--nproc=2";
  *std::find(words.begin(), words.end(), "none") = "--files0-from=" + fifo;
  const ProgramResult oneThread = RunProgram(program, words, "/", {{"LC_ALL", "C"}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  ::close(writer);
  EXPECT_EQ(oneThread.exitCode, 1);
  EXPECT_EQ(oneThread.output, kHeader + "\n");
  EXPECT_EQ(oneThread.errors, result.errors);
}

TEST_F(Table, RowsComeOutWhileTheNamesStillCome) {
  directory.Write("example.txt", kExample);
  const auto tool = Start({"--table", "--jobs", "2", "--files0-from=-"}, StartedProgram::Sink::Pipe,
                          StartedProgram::Sink::Pipe);
  const auto rows = [&](std::size_t count) { return [&, count] { return Lines(tool->output).size() == count + 1; }; };
  tool->Write(std::string("example.txt\0", 12));
  EXPECT_TRUE(tool->ReadUntil(rows(1), 30s)) << "no row while the list was open: " << tool->output;
  tool->Write(std::string("missing.txt\0", 12));
  EXPECT_TRUE(tool->ReadUntil(rows(2), 30s)) << "no second row while the list was open: " << tool->output;
  EXPECT_EQ(tool->Wait(), 1);
  EXPECT_EQ(Lines(tool->output).back(), "missing.txt\t\t\t\t\t\t\tFile not found.");
}

// Whether text draws a progress line "\rD of K files, R files/s", D and K
// from 1 to 8.
bool HasProgressLine(const std::string& text) {
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1)) {
    unsigned done = 0, known = 0, rate = 0;
    int length = 0;
    if (std::sscanf(text.c_str() + at + 1, "%u of %u files, %u files/s%n", &done, &known, &rate, &length) == 3 &&
        length > 0 && done >= 1 && done <= known && known <= 8)
      return true;
  }
  return false;
}

// How many times text takes a progress line off: a CR, blanks, a CR.
int Erasures(const std::string& text) {
  int count = 0;
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1)) {
    const std::size_t end = text.find_first_not_of(' ', at + 1);
    if (end != std::string::npos && end > at + 1 && text[end] == '\r') ++count;
  }
  return count;
}

// Eight names, a quarter of a second apart: a batch of two seconds.
void FeedSlowly(StartedProgram& tool) {
  for (int i = 0; i < 8; ++i) {
    tool.Write(std::string(i % 2 == 0 ? "example.txt" : "missing.txt") + '\0');
    tool.ReadUntil([] { return false; }, 250ms);
  }
}

TEST_F(Table, ProgressLineOnATerminalIsErasedAtTheEnd) {
  directory.Write("example.txt", kExample);
  const ProgramResult plain = Run({"--table", "example.txt", "missing.txt", "example.txt", "missing.txt",
                                   "example.txt", "missing.txt", "example.txt", "missing.txt"});
  ASSERT_EQ(plain.errors, "") << "no progress line on a standard error that is no terminal";

  // A batch under a second shows none, though it waits for names a while.
  const auto quick = Start({"--table", "--files0-from=-"}, StartedProgram::Sink::Pipe, StartedProgram::Sink::Terminal);
  quick->Write(std::string("example.txt\0", 12));
  quick->ReadUntil([] { return false; }, 400ms);
  quick->Write(std::string("missing.txt\0", 12));
  EXPECT_EQ(quick->Wait(), 1);
  EXPECT_FALSE(HasProgressLine(quick->terminal)) << quick->terminal;
  EXPECT_EQ(testing::VisibleLines(quick->terminal), (std::vector<std::string>{"2 files: 1 complete, 1 failed", ""}));

  const auto tool = Start({"--table", "--files0-from=-"}, StartedProgram::Sink::Pipe, StartedProgram::Sink::Terminal);
  FeedSlowly(*tool);
  EXPECT_EQ(tool->Wait(), 1);
  EXPECT_EQ(tool->output, plain.output);
  EXPECT_TRUE(HasProgressLine(tool->terminal)) << tool->terminal;
  EXPECT_EQ(Erasures(tool->terminal), 1) << "rows that go elsewhere take the line off for each: " << tool->terminal;
  const std::vector<std::string> visible = testing::VisibleLines(tool->terminal);
  EXPECT_EQ(visible, (std::vector<std::string>{"8 files: 4 complete, 4 failed", ""}))
      << "the line stays, or no count at the end: " << tool->terminal;
}

TEST_F(Table, ProgressLineNeverStandsAmongRowsOnTheSameTerminal) {
  directory.Write("example.txt", kExample);
  const ProgramResult plain = Run({"--table", "example.txt", "missing.txt", "example.txt", "missing.txt",
                                   "example.txt", "missing.txt", "example.txt", "missing.txt"});
  const auto tool = Start({"--table", "--files0-from=-"}, StartedProgram::Sink::Terminal,
                          StartedProgram::Sink::Terminal);
  FeedSlowly(*tool);
  EXPECT_EQ(tool->Wait(), 1);
  EXPECT_TRUE(HasProgressLine(tool->terminal)) << tool->terminal;
  std::vector<std::string> expected = Lines(plain.output);
  expected.emplace_back("8 files: 4 complete, 4 failed");
  expected.emplace_back();
  EXPECT_EQ(testing::VisibleLines(tool->terminal), expected) << tool->terminal;
}

}  // namespace
}  // namespace pairstat
