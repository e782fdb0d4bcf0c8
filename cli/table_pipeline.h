#pragma once
// The rows of a table made on several threads and handed over in the order
// of their names, in bounded memory however many names there are.
//
// One thread reads the names, `jobs` worker threads make the rows, and the
// calling thread hands them, in order, to `write` as they come: several at
// a time when several are ready. At most a window of 16·jobs + 128 names is
// in hand at a time (read and not yet written), so a slow name holds back
// the output, never the memory.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cli/table_names.h"

namespace pairstat {

// The most worker threads a batch runs.
inline constexpr int kMostJobs = 1024;

// Appends the row of one name to a string and returns whether its report
// was complete; one for each worker, so it may keep state of its own.
using RowMaker = std::function<bool(const std::string& name, std::string& row)>;

struct TableOutcome {
  bool allComplete = true;   // every row handed to write from a complete report
  bool written = true;       // false when write or idle refused
  std::string failure;       // why the batch stopped or the names ended early; empty if it did not
  bool outOfMemory = false;  // the batch stopped for want of memory
};

struct TableCallbacks {
  std::function<RowMaker()> makeRowMaker;  // called on each worker thread
  // Takes rows in order; false when they cannot be written (the batch stops).
  std::function<bool(std::string_view rows)> write;
  // Called on the writing thread before each wait for a row, and about
  // every tenth of a second while the batch goes on, whether it waits or
  // rows keep coming: the rows written and the names read so far. False
  // stops the batch as write's false does.
  std::function<bool(std::size_t done, std::size_t known)> idle;
};

// jobs: 1 to kMostJobs.
TableOutcome RunTablePipeline(TableNames& names, int jobs, const TableCallbacks& callbacks);

}  // namespace pairstat
