// The five estimates of a table row, taken from the report's lines.

#include "analysis/report_estimates.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/load_command.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

using testing::NumberColumn;
using testing::SampleFileText;
using Texts = std::array<std::string, ReportEstimates::kCount>;

struct Case {
  const char* name;
  std::string file;  // "" for none
  Texts texts;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReportEstimatesOfLoads : public ::testing::TestWithParam<Case> {};

TEST_P(ReportEstimatesOfLoads, HoldWhatTheReportWroteBeforeItStopped) {
  const testing::TemporaryDirectory directory;
  const std::string path =
      GetParam().file.empty() ? (directory.path() / "none").string() : directory.Write("data.txt", GetParam().file);
  ProgramState state;
  ReportEstimates estimates;
  // A complete report first: the next one's texts are its own alone.
  RunLoadCommand(state, estimates, directory.Write("complete.txt", SampleFileText(NumberColumn([](int i) { return i; }),
                                                                                   NumberColumn([](int i) { return -i; }))));
  EXPECT_EQ(estimates.texts(), (Texts{"25.5", "-25.5", "-1", "-1", "0"}));
  estimates.Clear();
  try {
    RunLoadCommand(state, estimates, path);
  } catch (const Failure&) {
  }
  EXPECT_EQ(estimates.texts(), GetParam().texts);
}

const std::vector<std::string> kX = NumberColumn([](int i) { return i; });
const std::vector<std::string> kY = NumberColumn([](int i) { return 2 * i + 1; });

INSTANTIATE_TEST_SUITE_P(
    Files, ReportEstimatesOfLoads,
    ::testing::Values(Case{"Complete", SampleFileText(kX, kY), {"25.5", "52", "1", "2", "1"}},
                      // 0/0 in the correlation: the means are out, the rest not.
                      Case{"ConstantX", SampleFileText(NumberColumn([](int) { return 3; }), kY), {"3", "52", "", "", ""}},
                      Case{"Missing", "", {"", "", "", "", ""}},
                      Case{"BadNumber", SampleFileText(kX, kY, "\n"), {"", "", "", "", ""}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pairstat
