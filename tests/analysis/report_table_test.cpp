// Whole reports of real and random samples against the reports the x86-64
// build made with the hardware's 80-bit type: the same digits on every
// machine, and the same failure after the same lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/load_command.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

class TextSink : public LineSink {
 public:
  void Add(std::string_view line) override {
    text += line;
    text += '\n';
  }
  std::string text;
};

struct Sample {
  std::string name;
  std::filesystem::path sample, report, failure;  // failure: the message, if the load fails
};

void PrintTo(const Sample& sample, std::ostream* os) { *os << sample.name; }

// The example sample and every sample in fixtures/reports/ with its report.
std::vector<Sample> Samples() {
  std::vector<Sample> samples = {{"us_arrests", PAIRSTAT_EXAMPLES_DIR "/data.txt",
                                  PAIRSTAT_FIXTURES_DIR "/us-arrests.report", ""}};
  for (const auto& entry : std::filesystem::directory_iterator(PAIRSTAT_FIXTURES_DIR "/reports")) {
    if (entry.path().extension() != ".txt") continue;
    std::filesystem::path base = entry.path();
    base.replace_extension();
    std::string name = base.filename().string();
    for (char& c : name)
      if (c == '-') c = '_';
    const std::filesystem::path failure = base.string() + ".failure";
    samples.push_back({name, entry.path(), base.string() + ".report",
                       std::filesystem::exists(failure) ? failure : std::filesystem::path()});
  }
  return samples;
}

class Reports : public ::testing::TestWithParam<Sample> {};

// Loads the sample and compares the report and the failure with the
// sample's files.
void ExpectTheRecordedReport(const Sample& sample) {
  ProgramState state;
  state.DecimalMark = '.';
  TextSink report;
  std::string failure;
  try {
    RunLoadCommand(state, report, sample.sample.string());
  } catch (const Failure& error) {
    failure = WithFinalFullStop(error.what()) + "\n";
  }
  EXPECT_EQ(report.text, testing::ReadFile(sample.report));
  EXPECT_EQ(failure, sample.failure.empty() ? "" : testing::ReadFile(sample.failure));
}

TEST_P(Reports, MatchTheHardwareBuildDigitForDigit) { ExpectTheRecordedReport(GetParam()); }

#if !PAIRSTAT_SOFT_EXTENDED
// A thread whose x87 unit rounds to a 53-bit significand, as Windows starts
// its threads, still computes in the extended format, and keeps its own
// setting afterwards.
TEST_P(Reports, MatchOnAThreadThatRoundsToDoubles) {
  constexpr unsigned short kDoublePrecision = 0x027F;
  const unsigned short before = x87::ControlWord();
  x87::SetControlWord(kDoublePrecision);
  ExpectTheRecordedReport(GetParam());
  const unsigned short after = x87::ControlWord();
  x87::SetControlWord(before);
  EXPECT_EQ(after, kDoublePrecision);
}
#endif

INSTANTIATE_TEST_SUITE_P(Samples, Reports, ::testing::ValuesIn(Samples()),
                         [](const auto& instance) { return instance.param.name; });

}  // namespace
}  // namespace pairstat
