#pragma once
// The table row of one sample file, made by the load command itself: the
// estimates are the texts its report writes, the status the reason it gives
// when it fails ("ok" when it completes).

#include <string>

#include "analysis/program_state.h"
#include "analysis/report_estimates.h"

namespace pairstat {

class TableRowMaker {
 public:
  TableRowMaker(char decimalMark, LineEnds lineEnds);

  // Appends the row of the named file to rows; returns whether its report
  // was complete. Throws only when memory runs out for the row itself.
  bool AppendRow(const std::string& name, std::string& rows);

 private:
  ProgramState state_;  // one for each maker: the files' loads share nothing
  ReportEstimates estimates_;
};

}  // namespace pairstat
