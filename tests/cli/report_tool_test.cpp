// pairstat-report through the real binary: output, error text, exit codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunProgram;
using testing::TemporaryDirectory;

const std::string kExample = ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt");
const std::string kGolden = ReadFile(PAIRSTAT_GOLDEN_REPORT);

// file with its line number replaced by text.
std::string WithLine(const std::string& file, int number, const std::string& text) {
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) start = file.find("\r\n", start) + 2;
  return file.substr(0, start) + text + file.substr(file.find("\r\n", start));
}

std::size_t CountLines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class ReportTool : public ::testing::Test {
 protected:
  ProgramResult Run(const std::vector<std::string>& arguments,
                    const std::map<std::string, std::string>& environment = {{"LC_ALL", "C"}}) {
    return RunProgram(PAIRSTAT_REPORT_TOOL, arguments, directory.path().string(), environment);
  }
  TemporaryDirectory directory;
};

TEST_F(ReportTool, PrintsTheReportOfDataTxtInTheWorkingDirectory) {
  directory.Write("data.txt", kExample);
  const ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors, "");
}

TEST_F(ReportTool, ReadsTheFileNamed) {
  const ProgramResult result = Run({PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kGolden);
}

struct Failing {
  const char* name;
  std::string file;  // "" for no data.txt
  std::size_t lines;
  std::string errors;
};

void PrintTo(const Failing& c, std::ostream* os) { *os << c.name; }

class FailingFiles : public ReportTool, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingFiles, PrintTheLinesSoFarAndTheReasonWithAFullStop) {
  if (!GetParam().file.empty()) directory.Write("data.txt", GetParam().file);
  const ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.output), GetParam().lines);
  EXPECT_EQ(result.output, kGolden.substr(0, result.output.size()));
  EXPECT_EQ(result.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailingFiles,
    ::testing::Values(Failing{"Missing", "", 0, "File not found.\n"},
                      Failing{"BadNumber", WithLine(kExample, 9, "7,5"), 0,
                              "'7,5' is not a valid floating point value.\n"},
                      Failing{"Windows1251Line", WithLine(kExample, 53, "\xEE\xF8\xE8\xE1\xEA\xE0"), 0,
                              "'ошибка' is not a valid floating point value.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTool, FailureInTheEstimatesKeepsTheLinesBeforeIt) {
  std::string file = kExample;
  for (int line = 2; line <= 51; ++line) file = WithLine(file, line, "3");
  directory.Write("data.txt", file);
  const ProgramResult result = Run({});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.output), 54u);
  EXPECT_NE(result.output.find("\nОценка коэф-та кореляции0\n"), std::string::npos);
  EXPECT_EQ(result.errors, "Invalid floating point operation.\n");
}

TEST_F(ReportTool, DecimalMarkFromTheOptionOrTheLocale) {
  std::string file = kExample;
  std::replace(file.begin(), file.end(), '.', ',');
  directory.Write("data.txt", file);

  ProgramResult result = Run({"--decimal-mark", ","});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("( 13,2 ; 236 )\n"), std::string::npos);
  EXPECT_NE(result.output.find("Среднее значение х=7,788\n"), std::string::npos);

  // A Russian locale built for this test alone: its decimal mark is ",".
  const std::string locales = (directory.path() / "locales").string();
  std::filesystem::create_directory(locales);
  const int built = std::system(("localedef -i ru_RU -f UTF-8 " + locales + "/ru_RU.UTF-8 2>/dev/null").c_str());
  if (built != 0 && !std::filesystem::exists(locales + "/ru_RU.UTF-8")) GTEST_SKIP() << "localedef failed";
  result = Run({}, {{"LOCPATH", locales}, {"LC_ALL", "ru_RU.UTF-8"}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("Среднее значение х=7,788\n"), std::string::npos);
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& bytes) {
  const auto word = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return {0, 0};
  return {word(16), word(20)};
}

TEST_F(ReportTool, PlotWritesTheChartAsPngOrSvg) {
  ProgramResult result = Run({"--plot", "chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, kGolden);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(PngSize(ReadFile(directory.path() / "chart.png")), std::make_pair(417, 457));

  result = Run({"--plot", "chart.SVG", "--size", "800x600", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::string svg = ReadFile(directory.path() / "chart.SVG");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 800 600\""), std::string::npos);
  EXPECT_NE(svg.find("TChart"), std::string::npos);
}

TEST_F(ReportTool, PlotThatCannotBeWrittenOrDrawnFails) {
  ProgramResult result = Run({"--plot", "missing/chart.png", PAIRSTAT_EXAMPLES_DIR "/data.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "pairstat-report: cannot write missing/chart.png\n");
  // A sample value beyond the double range cannot be plotted.
  directory.Write("data.txt", WithLine(kExample, 2, "1e400"));
  result = Run({"--plot", "chart.png"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(CountLines(result.output), 60u);
  EXPECT_EQ(result.errors, "Floating point overflow.\n");
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "chart.png"));
}

class BadUsage : public ReportTool, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BadUsage, ExitsWithTwoAndTheUsageLine) {
  const ProgramResult result = Run(GetParam());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find("usage: pairstat-report [--decimal-mark C]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadUsage,
                         ::testing::Values(std::vector<std::string>{"--decimal-mark"},
                                           std::vector<std::string>{"--decimal-mark", "ab"},
                                           std::vector<std::string>{"--decimal-mark", ""},
                                           std::vector<std::string>{"--plot-everything"},
                                           std::vector<std::string>{"a.txt", "b.txt"},
                                           std::vector<std::string>{"--plot"},
                                           std::vector<std::string>{"--plot", "chart.jpg"},
                                           std::vector<std::string>{"--plot", "c.png", "--size", "417"},
                                           std::vector<std::string>{"--plot", "c.png", "--size", "10x10"},
                                           std::vector<std::string>{"--plot", "c.png", "--size", "400x300x"}));

TEST_F(ReportTool, HelpExplainsAndSucceeds) {
  const ProgramResult result = Run({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.rfind("usage: pairstat-report", 0), 0u);
  EXPECT_NE(result.output.find("Exit status"), std::string::npos);
}

}  // namespace
}  // namespace pairstat
