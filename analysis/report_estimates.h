#pragma once
// The five estimates a table of many sample files shows (the two means, Rxy,
// a1 and a0), taken from the load command's report lines as they pass, so a
// table says what the report says: each text is what the report wrote after
// the estimate's label, and stays empty when the report stopped before it.

#include <array>
#include <string>
#include <string_view>

#include "analysis/line_sink.h"

namespace pairstat {

class ReportEstimates : public LineSink {
 public:
  static constexpr std::size_t kCount = 5;
  // The labels of MeanX, MeanY, CorrXY, RegA1 and RegA0, in report order.
  static const std::array<std::string_view, kCount> kLabels;

  void Add(std::string_view line) override;
  // Empties every text, for the next report.
  void Clear();
  const std::array<std::string, kCount>& texts() const { return texts_; }

 private:
  std::array<std::string, kCount> texts_;
  std::size_t next_ = 0;  // the estimate whose line comes next
};

}  // namespace pairstat
