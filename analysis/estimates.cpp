#include "analysis/estimates.h"

namespace pairstat {

namespace {

// The sample size as the exact extended value 50.
constexpr Extended kSize = SampleSize;

// Runs step for LoopIndex = 1 .. SampleSize, counting in the shared counter.
template <typename Step>
void ForEachPair(ProgramState& state, Step step) {
  for (state.LoopIndex = 1; state.LoopIndex <= SampleSize; ++state.LoopIndex) step(state.LoopIndex);
}

}  // namespace

void ComputeMeans(ProgramState& state) {
  Estimates& e = state.Estimates;
  e.MeanX = e.MeanY = e.SumDevXY = e.SumDevXX = e.SumDevYY = e.DevNorm = e.CorrXY = 0;
  ForEachPair(state, [&](int i) {
    e.MeanX = CheckedAdd(e.MeanX, state.SampleX[i]);
    e.MeanY = CheckedAdd(e.MeanY, state.SampleY[i]);
  });
  e.MeanX = CheckedDivide(e.MeanX, kSize);
  e.MeanY = CheckedDivide(e.MeanY, kSize);
}

void ComputeDeviationSums(ProgramState& state) {
  Estimates& e = state.Estimates;
  ForEachPair(state, [&](int i) {
    const Extended dx = CheckedSubtract(state.SampleX[i], e.MeanX);
    const Extended dy = CheckedSubtract(state.SampleY[i], e.MeanY);
    e.SumDevXY = CheckedAdd(CheckedMultiply(dx, dy), e.SumDevXY);
    e.SumDevXX = CheckedAdd(CheckedMultiply(dx, dx), e.SumDevXX);
    e.SumDevYY = CheckedAdd(CheckedMultiply(dy, dy), e.SumDevYY);
  });
}

void ComputeCorrelation(ProgramState& state) {
  Estimates& e = state.Estimates;
  e.DevNorm = CheckedSquareRoot(CheckedMultiply(e.SumDevXX, e.SumDevYY));
  e.CorrXY = CheckedDivide(e.SumDevXY, e.DevNorm);
}

void ComputeRawSums(ProgramState& state) {
  Estimates& e = state.Estimates;
  e.RegA1 = e.RegA0 = e.SumXY = e.SumX = e.SumY = e.SumXX = e.SumXSquared = 0;
  ForEachPair(state, [&](int i) {
    const Extended x = state.SampleX[i];
    const Extended y = state.SampleY[i];
    e.SumXY = CheckedAdd(CheckedMultiply(x, y), e.SumXY);
    e.SumX = CheckedAdd(e.SumX, x);
    e.SumY = CheckedAdd(e.SumY, y);
    e.SumXX = CheckedAdd(CheckedMultiply(x, x), e.SumXX);
  });
  e.SumXSquared = CheckedMultiply(e.SumX, e.SumX);
}

void ComputeRegression(ProgramState& state) {
  Estimates& e = state.Estimates;
  const Extended numerator =
      CheckedSubtract(CheckedMultiply(e.SumXY, kSize), CheckedMultiply(e.SumX, e.SumY));
  const Extended denominator = CheckedSubtract(CheckedMultiply(e.SumXX, kSize), e.SumXSquared);
  e.RegA1 = CheckedDivide(numerator, denominator);
  e.RegA0 = CheckedDivide(CheckedSubtract(e.SumY, CheckedMultiply(e.RegA1, e.SumX)), kSize);
}

}  // namespace pairstat
