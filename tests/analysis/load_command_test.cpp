#include "analysis/load_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::SampleFileText;
using testing::TemporaryDirectory;

class RecordingSink : public LineSink {
 public:
  void Add(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

using testing::NumberColumn;
using testing::SampleColumn;

class LoadCommand : public ::testing::Test {
 protected:
  // Runs the command on a data.txt holding bytes; returns the failure's
  // message, or "" when the command completed.
  std::string Load(std::string_view bytes) {
    const std::string path = directory.Write("data.txt", bytes);
    try {
      RunLoadCommand(state, report, path);
    } catch (const Failure& failure) {
      return failure.what();
    }
    return "";
  }
  std::string Load(const std::vector<std::string>& x, const std::vector<std::string>& y) {
    return Load(SampleFileText(x, y));
  }

  std::vector<std::string> LastLines(std::size_t count) const {
    return {report.lines.end() - static_cast<long>(count), report.lines.end()};
  }

  TemporaryDirectory directory;
  ProgramState state;
  RecordingSink report;
};

const std::vector<std::string> kX = NumberColumn([](int i) { return i; });
const std::vector<std::string> kY = NumberColumn([](int i) { return 2 * i + 1; });

TEST_F(LoadCommand, WritesTheSixtyLinesOfALine) {
  ASSERT_EQ(Load(kX, kY), "");
  std::vector<std::string> expected = {"Исходная выборка"};
  for (int i = 1; i <= 50; ++i) expected.push_back("( " + std::to_string(i) + " ; " + std::to_string(2 * i + 1) + " )");
  for (const char* line : {"Среднее значение х=25.5", "Среднее значение y=52",
                           "Оценка коэф-та кореляции20825", "1.   Оценка коэффициента корреляции Rxy=1",
                           "Оценка коэф-та кореляции  2600", "2.  Параметры линии регрессии a0 , a1:",
                           "a1=2", "a0=1", "Уравнение линии регрессии 1 + 2 * x"})
    expected.push_back(line);
  EXPECT_EQ(report.lines, expected);
  EXPECT_EQ(state.LoopIndex, 51);
  EXPECT_FALSE(state.DataFile.IsOpen());
}

TEST_F(LoadCommand, NegativeSlopeFollowsThePlusSign) {
  ASSERT_EQ(Load(kX, NumberColumn([](int i) { return -i; })), "");
  EXPECT_EQ(LastLines(9), (std::vector<std::string>{
                              "Среднее значение х=25.5", "Среднее значение y=-25.5",
                              "Оценка коэф-та кореляции-10412.5",
                              "1.   Оценка коэффициента корреляции Rxy=-1",
                              "Оценка коэф-та кореляции  -1275", "2.  Параметры линии регрессии a0 , a1:",
                              "a1=-1", "a0=0", "Уравнение линии регрессии 0 + -1 * x"}));
}

TEST_F(LoadCommand, CommaDecimalMarkReadsAndWritesCommas) {
  state.DecimalMark = ',';
  ASSERT_EQ(Load(SampleColumn([](int i) { return std::to_string(i) + ",0"; }), kY), "");
  EXPECT_EQ(report.lines[1], "( 1 ; 3 )");
  EXPECT_EQ(report.lines[51], "Среднее значение х=25,5");
}

TEST_F(LoadCommand, ListsValuesAsTheyAreNotAsSpelled) {
  std::vector<std::string> x = kX;
  x[0] = "2.50";
  x[1] = "-0";
  x[2] = "  +3e0 ";
  ASSERT_EQ(Load(x, kY), "");
  EXPECT_EQ(report.lines[1], "( 2.5 ; 3 )");
  EXPECT_EQ(report.lines[2], "( 0 ; 5 )");
  EXPECT_EQ(report.lines[3], "( 3 ; 7 )");
}

TEST_F(LoadCommand, RunsTwiceIntoTheSameSink) {
  ASSERT_EQ(Load(kX, kY), "");
  ASSERT_EQ(Load(kX, kY), "");
  ASSERT_EQ(report.lines.size(), 120u);
  EXPECT_TRUE(std::equal(report.lines.begin(), report.lines.begin() + 60, report.lines.begin() + 60));
}

TEST_F(LoadCommand, MatchesTheGoldenReportOfTheExampleSample) {
  ASSERT_EQ(Load(testing::ReadFile(PAIRSTAT_EXAMPLES_DIR "/data.txt")), "");
  std::ifstream golden(PAIRSTAT_FIXTURES_DIR "/us-arrests.report");
  std::vector<std::string> expected;
  for (std::string line; std::getline(golden, line);) expected.push_back(line);
  EXPECT_EQ(report.lines, expected);
}

// What each failing step leaves: the lines appended and the message.
struct FailingStep {
  const char* name;
  std::vector<std::string> x, y;
  std::size_t lines;
  std::string message;
  std::string lastLine;
};

void PrintTo(const FailingStep& c, std::ostream* os) { *os << c.name; }

class FailingSteps : public LoadCommand, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingSteps, LeaveTheLinesAppendedBeforeThem) {
  const FailingStep& c = GetParam();
  EXPECT_EQ(Load(c.x, c.y), c.message);
  ASSERT_EQ(report.lines.size(), c.lines);
  if (c.lines > 0) {
    EXPECT_EQ(report.lines.back(), c.lastLine);
  }
}

std::vector<std::string> Constant(const char* text) { return SampleColumn([&](int) { return text; }); }

INSTANTIATE_TEST_SUITE_P(
    Table, FailingSteps,
    ::testing::Values(
        FailingStep{"ReadSample", kX, SampleColumn([](int i) { return i == 50 ? "x" : "1"; }), 0,
                    "'x' is not a valid floating point value", ""},
        FailingStep{"ComputeMeans", Constant("1e4932"), kY, 51, "Floating point overflow", "( 1E4932 ; 101 )"},
        FailingStep{"ComputeDeviationSums", SampleColumn([](int i) { return i == 1 ? "1e2500" : "0"; }), kY, 53,
                    "Floating point overflow", "Среднее значение y=52"},
        FailingStep{"ComputeCorrelation", Constant("3"), kY, 54, "Invalid floating point operation",
                    "Оценка коэф-та кореляции0"},
        FailingStep{"ComputeRawSums", SampleColumn([](int i) { return std::to_string(2000000 + i) + "e2460"; }),
                    kY, 55, "Floating point overflow",
                    "1.   Оценка коэффициента корреляции Rxy=1"},
        FailingStep{"ComputeRegression", SampleColumn([](int i) { return i == 1 ? "4294967297" : "4294967296"; }),
                    kY, 56, "Floating point division by zero", "Оценка коэф-та кореляции  2600"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(LoadCommand, FailedReadLeavesReportAndEstimatesUntouched) {
  ASSERT_EQ(Load(kX, kY), "");
  const Estimates before = state.Estimates;
  std::vector<std::string> y = NumberColumn([](int i) { return 1000 + i; });
  y[49] = "bad";
  EXPECT_EQ(Load(NumberColumn([](int i) { return 100 + i; }), y), "'bad' is not a valid floating point value");
  EXPECT_EQ(report.lines.size(), 60u);
  EXPECT_EQ(state.Estimates.RegA1, before.RegA1);
  EXPECT_EQ(state.Estimates.MeanX, before.MeanX);
  EXPECT_EQ(state.SampleX[50], 150);
  EXPECT_EQ(state.SampleY[49], 1049);
  EXPECT_EQ(state.SampleY[50], 101) << "the failing element keeps its old value";
}

TEST_F(LoadCommand, MissingFileChangesNothing) {
  ASSERT_EQ(Load(kX, kY), "");
  const Extended meanX = state.Estimates.MeanX;
  try {
    RunLoadCommand(state, report, (directory.path() / "absent.txt").string());
    FAIL();
  } catch (const EInOutError& failure) {
    EXPECT_STREQ(failure.what(), "File not found");
  }
  EXPECT_EQ(report.lines.size(), 60u);
  EXPECT_EQ(state.Estimates.MeanX, meanX);
  EXPECT_EQ(state.SampleX[1], 1);
}

TEST_F(LoadCommand, AllXThreeKeepsThePreviousRegression) {
  ASSERT_EQ(Load(kX, kY), "");
  EXPECT_EQ(Load(Constant("3"), kY), "Invalid floating point operation");
  EXPECT_EQ(state.Estimates.RegA1, 2);
  EXPECT_EQ(state.Estimates.RegA0, 1);
}

}  // namespace
}  // namespace pairstat
