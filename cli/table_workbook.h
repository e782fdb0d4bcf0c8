#pragma once
// A table as an Office Open XML workbook of typed cells (libxlsxwriter):
//   the first sheet, named after the file, holds the header (bold, frozen,
//   with an autofilter) and a row for each file: the name and the status
//   as text cells, exactly as they are (only bytes of no valid UTF-8
//   character, the control characters but tab and line feed, and U+FFFE
//   and U+FFFF, which XML cannot hold, are written as the text table
//   writes them), the estimates as numbers, the line as a whole number. A
//   number is the double nearest the report's digits, shown with exactly
//   those digits; one outside the double's normal range (or INF, NAN)
//   stays a text cell with the report's digits. A failed row is filled
//   light red. Columns are as wide as their contents, up to a cap.
//   The second sheet, "summary", counts the files, the complete and the
//   failed ones.
// Rows are streamed to a temporary file (constant memory). The document's
// dates are SOURCE_DATE_EPOCH when set, else 2000-01-01, and the archive's
// 1980-01-01, so the same files give the same bytes.

#include <memory>
#include <string>
#include <string_view>

#include "cli/table_writer.h"

namespace pairstat {

// Throws std::runtime_error when the workbook cannot be begun at path.
std::unique_ptr<TableWriter> MakeWorkbookWriter(const std::string& path);

// A name or status as a workbook's text cell holds it.
std::string WorkbookText(std::string_view text);

// The double a report's number text stands for, when a spreadsheet can hold
// it as a number: finite and zero or of a normal double's magnitude.
bool WorkbookNumber(std::string_view text, double& number);

// The sheet name for a workbook at path: its file name without the
// extension, with the characters a sheet name cannot hold replaced by _,
// at most 31 characters; "table" when nothing is left or the name would be
// the summary's.
std::string SheetNameOf(std::string_view path);

}  // namespace pairstat
