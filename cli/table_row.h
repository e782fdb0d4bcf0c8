#pragma once
// The table row of one sample file, made by the load command itself: the
// estimates are the texts its report writes, the line the one the failure
// arose at, the status the reason it gives when it fails ("ok" when it
// completes), with the single report's hint after it. The row is handed
// to an encoder, which appends it in the form the table's writer takes.

#include <array>
#include <string>
#include <string_view>

#include "analysis/program_state.h"
#include "analysis/report_estimates.h"

namespace pairstat {

// The most bytes of one line a table's job holds: a longer line is
// squeezed and cut (DataFile::HoldAtMost), with no change to its numbers.
inline constexpr std::size_t kLongestHeldLine = 128 * 1024;
// The most characters of a status in a table; a longer one keeps its
// start and its end around an ellipsis.
inline constexpr std::size_t kLongestStatus = 200;

struct TableRowFields {
  std::string_view name;
  const std::array<std::string, ReportEstimates::kCount>& estimates;
  int line;  // 1 to 102, or 0 when the failure was at no line or there was none
  std::string_view status;
  bool complete;
};

using RowEncoder = void (*)(const TableRowFields& fields, std::string& rows);

// text (UTF-8) in at most most characters: a longer one keeps its start
// and its last 60 characters around an ellipsis (most > 61).
std::string ShortText(std::string_view text, std::size_t most);

class TableRowMaker {
 public:
  TableRowMaker(char decimalMark, LineEnds lineEnds, RowEncoder encode);

  // Appends the row of the named file to rows; returns whether its report
  // was complete. Throws only when memory runs out for the row itself.
  bool AppendRow(const std::string& name, std::string& rows);

 private:
  ProgramState state_;  // one for each maker: the files' loads share nothing
  ReportEstimates estimates_;
  RowEncoder encode_;
};

}  // namespace pairstat
