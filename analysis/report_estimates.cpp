#include "analysis/report_estimates.h"

#include "analysis/load_command.h"

namespace pairstat {

const std::array<std::string_view, ReportEstimates::kCount> ReportEstimates::kLabels = {
    kMeanXLabel, kMeanYLabel, kCorrXYLabel, kRegA1Label, kRegA0Label};

void ReportEstimates::Add(std::string_view line) {
  // The estimates' lines come in the order of the labels; the pair lines
  // and the other estimates' lines begin otherwise.
  if (next_ < kCount && line.starts_with(kLabels[next_])) {
    texts_[next_] = line.substr(kLabels[next_].size());
    ++next_;
  }
}

void ReportEstimates::Clear() {
  for (std::string& text : texts_) text.clear();
  next_ = 0;
}

}  // namespace pairstat
