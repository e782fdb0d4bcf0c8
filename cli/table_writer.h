#pragma once
// Where a table's rows go, in the form its name asks for: tab-separated
// text on standard output or in a file, or an Office Open XML workbook.
// The row makers encode each row on their threads; the writer takes the
// rows in order on one thread. A file is written beside its name and put
// in its place only when complete, so it is never left half written.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/output_file.h"
#include "cli/table_row.h"

namespace pairstat {

struct TableCounts {
  std::size_t files = 0;
  std::size_t complete = 0;
};

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // Appends a row in the form Write takes; safe on any thread.
  virtual RowEncoder encoder() const = 0;
  // Takes the next row; false when it cannot be written (failure() tells
  // why, where the writer knows).
  virtual bool Write(std::string_view row) = 0;
  // Writes out what waits, before the table waits for rows; false as Write.
  virtual bool Flush() = 0;
  // Completes the output, after the last row; false as Write. A writer
  // that is destroyed before it leaves nothing behind.
  virtual bool Finish(const TableCounts& counts) = 0;
  // Why the output failed, said in the tool's words; empty when the
  // caller's standard output tells it.
  const std::string& failure() const { return failure_; }

 protected:
  std::string failure_;
};

// The writer that options.output asks for (standard output when empty).
// Throws std::runtime_error, with the reason, when the output cannot be
// begun.
std::unique_ptr<TableWriter> MakeTableWriter(const Options& options, OutputFile& standardOutput);

// Whether a name asks for a workbook: it ends in .xlsx, in any case.
bool IsWorkbookName(std::string_view name);

}  // namespace pairstat
