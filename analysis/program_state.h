#pragma once
// Everything the commands share for the whole run: the sample, the line just
// read and the file it came from, the estimates, the loop counter, the
// decimal mark and the line ends the file is read with. Whatever runs the
// commands owns one (the window, the report tool, each worker of a table)
// and every command takes it by reference.

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "analysis/data_file.h"
#include "analysis/extended.h"

namespace pairstat {

constexpr int SampleSize = 50;

// An array indexed 1 to SampleSize, as the exercise numbers its pairs.
class SampleArray {
 public:
  Extended& operator[](int i) {
    assert(i >= 1 && i <= SampleSize);
    return values_[static_cast<std::size_t>(i - 1)];
  }
  Extended operator[](int i) const {
    assert(i >= 1 && i <= SampleSize);
    return values_[static_cast<std::size_t>(i - 1)];
  }

 private:
  std::array<Extended, SampleSize> values_{};
};

struct Estimates {
  // Means and correlation, reset together by ComputeMeans.
  Extended MeanX = 0;
  Extended MeanY = 0;
  Extended SumDevXY = 0;
  Extended SumDevXX = 0;
  Extended SumDevYY = 0;
  Extended DevNorm = 0;
  Extended CorrXY = 0;
  // Regression, reset together by ComputeRawSums.
  Extended RegA1 = 0;
  Extended RegA0 = 0;
  Extended SumXY = 0;
  Extended SumX = 0;
  Extended SumY = 0;
  Extended SumXX = 0;
  Extended SumXSquared = 0;
};

struct ProgramState {
  SampleArray SampleX;
  SampleArray SampleY;
  std::string LineBuffer;
  pairstat::DataFile DataFile;
  pairstat::Estimates Estimates;
  std::int32_t LoopIndex = 0;
  char DecimalMark = '.';
  pairstat::LineEnds LineEnds = LineEnds::CrLfOrCr;
};

}  // namespace pairstat
