#include "analysis/sample_reader.h"

#include "analysis/text_to_number.h"

namespace pairstat {

namespace {

void ReadColumn(ProgramState& state, SampleArray& column) {
  state.LoopIndex = 1;
  do {
    ReadSampleLine(state);
    column[state.LoopIndex] = TextToNumber(state.LineBuffer, state.DecimalMark);
    ++state.LoopIndex;
  } while (state.LoopIndex != SampleSize + 1);
}

}  // namespace

void OpenSampleFile(ProgramState& state, const std::string& fileName) {
  state.DataFile.Bind(fileName, state.LineEnds);
  state.DataFile.OpenForReading();
}

void ReadSampleLine(ProgramState& state) { state.DataFile.ReadLine(state.LineBuffer); }

void ReadSample(ProgramState& state) {
  ReadSampleLine(state);  // header
  ReadColumn(state, state.SampleX);
  ReadSampleLine(state);  // separator
  ReadColumn(state, state.SampleY);
}

void CloseSampleFile(ProgramState& state) { state.DataFile.Close(); }

}  // namespace pairstat
