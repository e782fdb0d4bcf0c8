#include "cli/table_row.h"

#include <exception>

#include "analysis/load_command.h"
#include "cli/failure_message.h"
#include "cli/table_text.h"

namespace pairstat {

TableRowMaker::TableRowMaker(char decimalMark, LineEnds lineEnds) {
  state_.DecimalMark = decimalMark;
  state_.LineEnds = lineEnds;
}

bool TableRowMaker::AppendRow(const std::string& name, std::string& rows) {
  estimates_.Clear();
  std::string status = "ok";
  bool complete = true;
  try {
    RunLoadCommand(state_, estimates_, name);
  } catch (const std::exception& failure) {
    status = FailureMessage(failure);
    complete = false;
  }
  AppendTableRow(rows, name, estimates_.texts(), status);
  return complete;
}

}  // namespace pairstat
