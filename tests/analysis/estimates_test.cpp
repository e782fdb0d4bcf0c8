#include "analysis/estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/exact_extended.h"
#include "tests/support/model_estimates.h"
#include "analysis/sample_reader.h"

namespace pairstat {
namespace {

using testing::BitPattern;
using testing::ModelEstimates;

void RunAllPhases(ProgramState& state) {
  ComputeMeans(state);
  ComputeDeviationSums(state);
  ComputeCorrelation(state);
  ComputeRawSums(state);
  ComputeRegression(state);
}

void ExpectSameBits(const Estimates& actual, const Estimates& expected) {
#define PAIRSTAT_EXPECT_FIELD(name) EXPECT_EQ(BitPattern(actual.name), BitPattern(expected.name)) << #name
  PAIRSTAT_EXPECT_FIELD(MeanX);
  PAIRSTAT_EXPECT_FIELD(MeanY);
  PAIRSTAT_EXPECT_FIELD(SumDevXY);
  PAIRSTAT_EXPECT_FIELD(SumDevXX);
  PAIRSTAT_EXPECT_FIELD(SumDevYY);
  PAIRSTAT_EXPECT_FIELD(DevNorm);
  PAIRSTAT_EXPECT_FIELD(CorrXY);
  PAIRSTAT_EXPECT_FIELD(RegA1);
  PAIRSTAT_EXPECT_FIELD(RegA0);
  PAIRSTAT_EXPECT_FIELD(SumXY);
  PAIRSTAT_EXPECT_FIELD(SumX);
  PAIRSTAT_EXPECT_FIELD(SumY);
  PAIRSTAT_EXPECT_FIELD(SumXX);
  PAIRSTAT_EXPECT_FIELD(SumXSquared);
#undef PAIRSTAT_EXPECT_FIELD
}

TEST(Estimates, MatchTheModelBitForBitOnTheExampleSample) {
  ProgramState state;
  OpenSampleFile(state, PAIRSTAT_EXAMPLES_DIR "/data.txt");
  ReadSample(state);
  RunAllPhases(state);
  ExpectSameBits(state.Estimates, ModelEstimates(state));
  EXPECT_NEAR(static_cast<double>(state.Estimates.CorrXY), 0.80187331, 1e-8);  // R's cor()
  EXPECT_EQ(state.LoopIndex, 51);
}

TEST(Estimates, MatchTheModelBitForBitOnRandomSamples) {
  std::mt19937_64 random(50);
  std::uniform_real_distribution<double> spread(-3, 3);
  for (int round = 0; round < 300; ++round) {
    ProgramState state;
    const Extended scale = std::pow(10.0, static_cast<int>(random() % 40) - 20);
    for (int i = 1; i <= 50; ++i) {
      const Extended x = scale * spread(random) + i;
      state.SampleX[i] = x;
      state.SampleY[i] = 3 * x + scale * spread(random) / 7;
    }
    RunAllPhases(state);
    ExpectSameBits(state.Estimates, ModelEstimates(state));
  }
}

TEST(Estimates, ExactLines) {
  struct Case {
    int slope, intercept;
    Extended meanY, corr;
  };
  for (const Case& c : {Case{2, 1, 52, 1}, Case{-1, 0, -25.5, -1}}) {
    ProgramState state;
    for (int i = 1; i <= 50; ++i) {
      state.SampleX[i] = i;
      state.SampleY[i] = c.slope * i + c.intercept;
    }
    RunAllPhases(state);
    EXPECT_EQ(state.Estimates.MeanX, 25.5);
    EXPECT_EQ(state.Estimates.MeanY, c.meanY);
    EXPECT_EQ(state.Estimates.CorrXY, c.corr);
    EXPECT_EQ(state.Estimates.RegA1, c.slope);
    EXPECT_EQ(state.Estimates.RegA0, c.intercept);
  }
}

TEST(Estimates, ConstantXIsAnInvalidOperationInTheCorrelation) {
  ProgramState state;
  state.Estimates.RegA1 = 4;
  state.Estimates.RegA0 = 5;
  state.Estimates.CorrXY = 9;
  for (int i = 1; i <= 50; ++i) {
    state.SampleX[i] = 3;
    state.SampleY[i] = i;
  }
  ComputeMeans(state);
  ComputeDeviationSums(state);
  EXPECT_THROW(ComputeCorrelation(state), EInvalidOp);
  EXPECT_EQ(state.Estimates.MeanX, 3);
  EXPECT_EQ(state.Estimates.SumDevXX, 0);
  EXPECT_EQ(state.Estimates.DevNorm, 0);
  EXPECT_EQ(state.Estimates.CorrXY, 0) << "reset by the means phase, the faulting division stores nothing";
  EXPECT_EQ(state.Estimates.RegA1, 4);
  EXPECT_EQ(state.Estimates.RegA0, 5);
}

TEST(Estimates, OverflowStoresNothingAndLeavesTheLoopAtTheFailingStep) {
  ProgramState state;
  for (int i = 1; i <= 50; ++i) state.SampleX[i] = state.SampleY[i] = 1;
  state.SampleX[30] = kLargestExtended;
  state.SampleX[31] = kLargestExtended;
  try {
    ComputeMeans(state);
    FAIL();
  } catch (const EOverflow& failure) {
    EXPECT_STREQ(failure.what(), "Floating point overflow");
  }
  EXPECT_EQ(state.LoopIndex, 31);
  EXPECT_EQ(state.Estimates.MeanX, 29 + kLargestExtended) << "the sum before the faulting addition";
  EXPECT_EQ(state.Estimates.MeanY, 30);
}

TEST(Estimates, ZeroRegressionDenominator) {
  // Raw sums as a near-constant sample leaves them: SumXX·50 equals SumX².
  ProgramState state;
  Estimates& e = state.Estimates;
  e.SumXX = testing::Nearest("1e-4000");
  e.SumXSquared = e.SumXX * 50;
  e.SumY = 1;
  EXPECT_THROW(ComputeRegression(state), EInvalidOp) << "0/0 while SumXY and SumX are 0";
  e.SumXY = 1;
  try {
    ComputeRegression(state);
    FAIL();
  } catch (const EZeroDivide& failure) {
    EXPECT_STREQ(failure.what(), "Floating point division by zero");
  }
  EXPECT_EQ(e.RegA1, 0) << "nothing stored by the faulting division";
  EXPECT_EQ(e.RegA0, 0);
}

TEST(Estimates, RawSumsResetTheRegressionGroup) {
  ProgramState state;
  state.Estimates.RegA1 = state.Estimates.RegA0 = 8;
  for (int i = 1; i <= 50; ++i) state.SampleX[i] = state.SampleY[i] = i;
  state.SampleX[50] = state.SampleY[50] = testing::Nearest("1e2500");
  EXPECT_THROW(ComputeRawSums(state), EOverflow);
  EXPECT_EQ(state.LoopIndex, 50);
  EXPECT_EQ(state.Estimates.RegA1, 0);
  EXPECT_EQ(state.Estimates.RegA0, 0);
  EXPECT_EQ(state.Estimates.SumX, 49 * 50 / 2) << "the product of x50 and y50 overflowed before the sums";
}

}  // namespace
}  // namespace pairstat
