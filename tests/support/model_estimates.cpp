#include "tests/support/model_estimates.h"

#include "tests/support/exact_extended.h"

namespace pairstat::testing {

Estimates ModelEstimates(const ProgramState& state) {
  const ExactExtended size(50);
  ExactExtended meanX, meanY;
  for (int i = 1; i <= 50; ++i) {
    meanX = meanX + ExactExtended(state.SampleX[i]);
    meanY = meanY + ExactExtended(state.SampleY[i]);
  }
  meanX = meanX / size;
  meanY = meanY / size;
  ExactExtended devXY, devXX, devYY, sumXY, sumX, sumY, sumXX;
  for (int i = 1; i <= 50; ++i) {
    const ExactExtended x(state.SampleX[i]), y(state.SampleY[i]);
    devXY = (x - meanX) * (y - meanY) + devXY;
    devXX = (x - meanX) * (x - meanX) + devXX;
    devYY = (y - meanY) * (y - meanY) + devYY;
  }
  const ExactExtended devNorm = (devXX * devYY).SquareRoot();
  for (int i = 1; i <= 50; ++i) {
    const ExactExtended x(state.SampleX[i]), y(state.SampleY[i]);
    sumXY = x * y + sumXY;
    sumX = sumX + x;
    sumY = sumY + y;
    sumXX = x * x + sumXX;
  }
  const ExactExtended sumXSquared = sumX * sumX;
  const ExactExtended a1 = (sumXY * size - sumX * sumY) / (sumXX * size - sumXSquared);
  const ExactExtended a0 = (sumY - a1 * sumX) / size;
  return {meanX.ToExtended(), meanY.ToExtended(), devXY.ToExtended(), devXX.ToExtended(),
          devYY.ToExtended(), devNorm.ToExtended(), (devXY / devNorm).ToExtended(),
          a1.ToExtended(), a0.ToExtended(), sumXY.ToExtended(), sumX.ToExtended(),
          sumY.ToExtended(), sumXX.ToExtended(), sumXSquared.ToExtended()};
}

}  // namespace pairstat::testing
