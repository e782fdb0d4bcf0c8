#pragma once
// The load command: reads the sample file, lists the 50 pairs, computes the
// estimates and writes the 60 report lines, each as soon as its numbers
// exist. A failure ends it at once and leaves every line already added.

#include <string>
#include <string_view>

#include "analysis/line_sink.h"
#include "analysis/program_state.h"
#include "analysis/sample_reader.h"

namespace pairstat {

void RunLoadCommand(ProgramState& state, LineSink& report,
                    const std::string& fileName = SampleFileName);

// The labels of the report lines that carry one estimate each, the number
// following the label directly.
inline constexpr std::string_view kMeanXLabel = "Среднее значение х=";
inline constexpr std::string_view kMeanYLabel = "Среднее значение y=";
inline constexpr std::string_view kSumDevXYLabel = "Оценка коэф-та кореляции";
inline constexpr std::string_view kCorrXYLabel = "1.   Оценка коэффициента корреляции Rxy=";
inline constexpr std::string_view kSumYLabel = "Оценка коэф-та кореляции  ";
inline constexpr std::string_view kRegA1Label = "a1=";
inline constexpr std::string_view kRegA0Label = "a0=";

}  // namespace pairstat
