// The real program started where no display can be opened.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

using pairstat::testing::ProgramResult;
using pairstat::testing::RunProgram;
using pairstat::testing::TemporaryDirectory;

struct NoDisplay {
  const char* name;
  std::map<std::string, std::string> environment;
  std::string errors;
};

void PrintTo(const NoDisplay& c, std::ostream* os) { *os << c.name; }

class WithoutADisplay : public ::testing::TestWithParam<NoDisplay> {};

TEST_P(WithoutADisplay, TheProgramSaysSoInOneLineAndExitsWithOne) {
  const TemporaryDirectory directory;
  std::vector<std::string> unset = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
  if (GetParam().environment.count("DISPLAY") == 0) unset.push_back("DISPLAY");
  const ProgramResult result =
      RunProgram(PAIRSTAT_WINDOW_PROGRAM, {}, directory.path().string(), GetParam().environment, unset);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, GetParam().errors);
  EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, WithoutADisplay,
    ::testing::Values(NoDisplay{"Unset", {}, "pairstat: cannot open a display: DISPLAY is not set\n"},
                      NoDisplay{"NoServer",
                                {{"DISPLAY", ":65531"}},
                                "pairstat: cannot open a display: DISPLAY is \":65531\"\n"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A warning while the application object is made (here of a scale policy
// the environment names wrongly) is no failure to open the display: it is
// held, passed on once the application exists, and the window comes up and
// runs until it is stopped.
TEST(WithADisplay, AWarningWhileStartingIsPassedOnAndTheWindowRuns) {
  const TemporaryDirectory directory;
  const ProgramResult result = RunProgram(
      "/usr/bin/timeout", {"3", PAIRSTAT_WINDOW_PROGRAM}, directory.path().string(),
      {{"QT_QPA_PLATFORM", "offscreen"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "bogus"}}, {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(result.exitCode, 124) << "the window did not run until it was stopped: " << result.errors;
  EXPECT_NE(result.errors.find("Unknown scale factor rounding policy: bogus."), std::string::npos) << result.errors;
}

}  // namespace
