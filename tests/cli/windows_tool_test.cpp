// The Windows pairstat-report, run under Wine, against the Linux one built
// from the same sources: the same reports and tables to the byte, and what
// differs between the systems (names Windows forbids, names in any script,
// the user's decimal mark, no CR added to the output).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunProgram;
using testing::TemporaryDirectory;
using Arguments = std::vector<std::string>;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

class WindowsTool : public ::testing::Test {
 protected:
  // Wine's side needs a UTF-8 locale for names beyond ASCII; its user's
  // decimal mark follows the locale.
  ProgramResult Windows(const Arguments& arguments, const std::string& locale = "C.UTF-8") {
    return RunProgram(PAIRSTAT_WINDOWS_REPORT_TOOL, arguments, directory.path().string(), {{"LC_ALL", locale}});
  }
  ProgramResult Linux(const Arguments& arguments) {
    return RunProgram(PAIRSTAT_REPORT_TOOL, arguments, directory.path().string(), {{"LC_ALL", "C.UTF-8"}});
  }
  void ExpectAlike(const Arguments& arguments) {
    const ProgramResult windows = Windows(arguments), linux = Linux(arguments);
    EXPECT_EQ(windows.exitCode, linux.exitCode) << arguments.back();
    EXPECT_TRUE(windows.output == linux.output) << arguments.back() << ":\n" << windows.output;
    EXPECT_EQ(windows.errors, linux.errors) << arguments.back();
  }
  // The example and every recorded sample, in both decimal marks; names
  // in the folder.
  std::vector<std::string> Samples() {
    std::vector<std::string> names;
    const auto add = [&](const std::string& name, const std::string& bytes) {
      directory.Write(name, bytes);
      names.push_back(name);
    };
    add("example.txt", ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt"));
    for (const auto& entry : std::filesystem::directory_iterator(PAIRSTAT_FIXTURES_DIR "/reports"))
      if (entry.path().extension() == ".txt") {
        const std::string bytes = ReadFile(entry.path());
        add(entry.path().filename().string(), bytes);
        add("comma-" + entry.path().filename().string(), Replaced(bytes, ".", ","));
      }
    std::sort(names.begin(), names.end());
    return names;
  }
  TemporaryDirectory directory;
};

TEST_F(WindowsTool, ReportsTheRecordedReportsToTheByte) {
  const std::string example = ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt");
  directory.Write("data.txt", example);
  const ProgramResult result = Windows({});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(result.output == ReadFile(PAIRSTAT_FIXTURES_DIR "/us-arrests.report")) << result.output;
  EXPECT_EQ(result.output.find('\r'), std::string::npos) << "a CR was added";
  for (const auto& entry : std::filesystem::directory_iterator(PAIRSTAT_FIXTURES_DIR "/reports")) {
    if (entry.path().extension() != ".txt") continue;
    std::filesystem::path base = entry.path();
    base.replace_extension();
    const ProgramResult report = Windows({entry.path().string()});
    EXPECT_TRUE(report.output == ReadFile(base.string() + ".report")) << entry.path();
    const std::filesystem::path failure = base.string() + ".failure";
    EXPECT_EQ(report.errors, std::filesystem::exists(failure) ? ReadFile(failure) : "") << entry.path();
    EXPECT_EQ(report.exitCode, std::filesystem::exists(failure) ? 1 : 0) << entry.path();
  }
}

TEST_F(WindowsTool, ReportsAsTheLinuxToolInBothMarks) {
  for (const std::string& name : Samples())
    for (const char* mark : {".", ","}) ExpectAlike({"--decimal-mark", mark, "--", name});
}

TEST_F(WindowsTool, TablesAsTheLinuxToolWhateverTheJobs) {
  std::vector<std::string> names = Samples();
  std::filesystem::create_directory(directory.path() / "folder");
  names.insert(names.end(), {"missing.txt", "folder"});
  std::string list;
  for (const std::string& name : names) list += name + '\0';
  directory.Write("list", list);
  // Windows refuses a device at once; Linux has no such file.
  directory.Write("list-and-device", list + "NUL");
  const std::string linux = Linux({"--table", "--files0-from=list"}).output;
  for (const char* jobs : {"1", "4", "15"}) {
    for (const char* mark : {".", ","}) {
      Arguments table = {"--table", "--decimal-mark", mark, "--jobs", jobs, "--"};
      table.insert(table.end(), names.begin(), names.end());
      ExpectAlike(table);
    }
    const ProgramResult windows = Windows({"--table", "--jobs", jobs, "--files0-from=list-and-device"});
    EXPECT_EQ(windows.exitCode, 1);
    EXPECT_TRUE(windows.output ==
                linux + "NUL\t\t\t\t\t\t\tFile access denied. (not a regular file: a folder, a device or a pipe)\n")
        << jobs << ":\n" << windows.output;
  }
}

// The workbook of the same files, to the byte; each in a folder of its
// own, as the sheet takes the file's name, and under names beyond ASCII,
// which the library opens through the C library's narrow calls.
TEST_F(WindowsTool, WorkbooksAsTheLinuxToolToTheByte) {
  std::vector<std::string> names = Samples();
  names.insert(names.end(), {"missing.txt", "Иванов.txt"});
  directory.Write("Иванов.txt", ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt"));
  for (const char* side : {"windows", "linux"}) std::filesystem::create_directories(directory.path() / side / "папка");
  for (const char* jobs : {"1", "4"}) {
    Arguments table = {"--table", "--decimal-mark", ".", "--jobs", jobs, "-o", "windows/папка/таблица.xlsx", "--"};
    table.insert(table.end(), names.begin(), names.end());
    const ProgramResult windows = Windows(table);
    if (windows.errors.find("built without workbooks") != std::string::npos) {
      GTEST_SKIP() << "the Windows tool was built without libxlsxwriter";
    }
    table[6] = "linux/папка/таблица.xlsx";
    const ProgramResult linux = Linux(table);
    EXPECT_EQ(windows.exitCode, 1) << windows.errors;
    EXPECT_EQ(windows.errors, "");
    EXPECT_EQ(linux.exitCode, 1);
    const std::string workbook = ReadFile(directory.path() / "windows/папка/таблица.xlsx");
    EXPECT_EQ(workbook.rfind("PK\x03\x04", 0), 0u) << "no workbook";
    EXPECT_TRUE(workbook == ReadFile(directory.path() / "linux/папка/таблица.xlsx")) << jobs << " jobs";
  }
  // Nothing but the workbook is left beside it.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.path() / "windows"))
    left.push_back(entry.path().lexically_relative(directory.path()).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"windows/папка", "windows/папка/таблица.xlsx"}));
}

// Names in any script, as arguments and in a list; names that Windows
// forbids or reads as a path.
TEST_F(WindowsTool, NamesAreUtf8AndWindowsOwnRulesHold) {
  const std::string example = ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt");
  const std::string golden = ReadFile(PAIRSTAT_FIXTURES_DIR "/us-arrests.report");
  for (const char* name : {"Иванов.txt", "Ελένη.txt"}) {
    directory.Write(name, example);
    const ProgramResult result = Windows({name});
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.errors;
    EXPECT_TRUE(result.output == golden) << name;
  }
  directory.Write("list", std::string("Иванов.txt") + '\0' + "Ελένη.txt" + '\0');
  const ProgramResult table = Windows({"--table", "--files0-from", "list"});
  EXPECT_EQ(table.exitCode, 0) << table.errors;
  EXPECT_NE(table.output.find("\nИванов.txt\t7.788\t"), std::string::npos) << table.output;
  EXPECT_NE(table.output.find("\nΕλένη.txt\t7.788\t"), std::string::npos) << table.output;

  std::filesystem::create_directory(directory.path() / "folder");
  const struct {
    const char* name;
    const char* errors;
  } refused[] = {{"a\tb.txt", "I/O error 123.\n"},  {"line\nfeed.txt", "I/O error 123.\n"},
                 {"a\\b.txt", "Invalid filename.\n"},
                 {"folder", "File access denied.\n(not a regular file: a folder, a device or a pipe)\n"},
                 {"missing.txt", "File not found.\n"},
                 {"NUL", "File access denied.\n(not a regular file: a folder, a device or a pipe)\n"},
                 {"", "Invalid filename.\n"}};
  for (const auto& c : refused) {
    const ProgramResult result = Windows({c.name});
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_EQ(result.errors, c.errors) << c.name;
  }
}

// Wine takes the user's settings from the locale and keeps them in its
// prefix, for every program there: the other tests wait (a lock of their
// own) and start in the C locale again.
TEST_F(WindowsTool, DecimalMarkFromTheUsersSettings) {
  directory.Write("comma.txt", Replaced(ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt"), ".", ","));
  ProgramResult result = Windows({"comma.txt"}, "ru_RU.UTF-8");
  EXPECT_EQ(result.exitCode, 0) << result.errors << result.output;
  EXPECT_NE(result.output.find("Среднее значение х=7,788\n"), std::string::npos) << result.output;
  result = Windows({"comma.txt"}, "en_US.UTF-8");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "'13,2' is not a valid floating point value.\n(--decimal-mark , reads this number)\n");
}

TEST_F(WindowsTool, BadUsageIsSaid) {
  const ProgramResult result = Windows({"--jobs", "2"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.errors.rfind("pairstat-report: --files0-from, --jobs and --output go with --table\nusage: ", 0), 0u)
      << result.errors;
}

// Built with the window (against the project's Qt for Windows, which has no
// Qt SVG), the tool loads its picture module and draws PNG pictures, the
// report as the Linux tool's; built without, it says that it has none.
TEST_F(WindowsTool, PicturesAreDrawnOrTheirAbsenceSaid) {
  const Arguments png = {"--plot", "c.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"};
  ProgramResult result = Windows(png);
  if (!PAIRSTAT_WINDOWS_PICTURES) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "pairstat-report: --plot is not available: this pairstat-report was built without pictures\n");
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "c.png"));
    return;
  }
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(result.output == Linux({PAIRSTAT_EXAMPLES_DIR "/data.txt"}).output) << result.output;
  const std::string picture = ReadFile(directory.path() / "c.png");
  EXPECT_EQ(picture.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0) << "not a PNG picture";
  result = Windows({"--plot", "c.svg", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors,
            "pairstat-report: --plot cannot write c.svg: this pairstat-report was built without SVG, for PNG pictures only\n");
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "c.svg"));
}

}  // namespace
}  // namespace pairstat
