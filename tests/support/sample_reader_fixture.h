#pragma once
// A sample state with old values in its arrays and a folder for sample
// files: what the reader's tests load into and compare with.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "analysis/program_state.h"
#include "analysis/sample_reader.h"
#include "tests/support/temporary_directory.h"

namespace pairstat::testing {

inline constexpr Extended kOld = -7;  // what the arrays hold before a load

// x_i = i and y_i = 2i + 1.
inline const std::vector<std::string> kX = NumberColumn([](int i) { return i; });
inline const std::vector<std::string> kY = NumberColumn([](int i) { return 2 * i + 1; });
inline const std::string kSample = SampleFileText(kX, kY);

class SampleReader : public ::testing::Test {
 protected:
  SampleReader() {
    for (int i = 1; i <= SampleSize; ++i) state.SampleX[i] = state.SampleY[i] = kOld;
    state.LineBuffer = "before";
  }

  // Opens and reads the file holding bytes, as the load command does.
  void Load(std::string_view bytes) { LoadFile(directory.Write("data.txt", bytes)); }
  void LoadFile(const std::string& path) {
    OpenSampleFile(state, path);
    ReadSample(state);
  }

  // How many leading elements of x and y hold the new sample, the rest old.
  void ExpectNewUpTo(int newX, int newY) {
    for (int i = 1; i <= SampleSize; ++i) {
      EXPECT_EQ(state.SampleX[i], i <= newX ? Extended(i) : kOld) << "x" << i;
      EXPECT_EQ(state.SampleY[i], i <= newY ? Extended(2 * i + 1) : kOld) << "y" << i;
    }
  }

  TemporaryDirectory directory;
  ProgramState state;
};

// text with its line lineNumber (counted in CR LF lines) preceded by
// replacement.
inline std::string WithLine(int lineNumber, const std::string& text, const std::string& replacement) {
  std::size_t start = 0;
  for (int line = 1; line < lineNumber; ++line) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + replacement + text.substr(start);
}

}  // namespace pairstat::testing
