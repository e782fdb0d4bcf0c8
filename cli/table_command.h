#pragma once
// pairstat-report --table: the header and a row for each file named, on
// standard output or in the file --output names (a workbook for .xlsx),
// with a progress line on a terminal's standard error and the counts of
// files, complete and failed there at the end.

#include "cli/arguments.h"
#include "cli/output_file.h"

namespace pairstat {

// Returns the exit status: 0 when every file gave a complete report, else 1
// (and 1 when the names cannot be read, the file cannot be written or
// memory runs out). Rows that cannot be written stop the batch; for
// standard output the caller's flush of standardOutput tells that.
int RunTable(const Options& options, OutputFile& standardOutput);

}  // namespace pairstat
