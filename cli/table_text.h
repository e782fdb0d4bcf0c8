#pragma once
// The lines of a table of many sample files: a header, then one row a file,
// the fields separated by tabs and the row ended by a line feed.
//
// A text field (a file name, a status) is written so that the row stays one
// line and a spreadsheet shows it as the text it is:
//   tab "\t", line feed "\n", carriage return "\r", backslash "\\";
//   any other control character, and every byte that is not part of a
//   valid UTF-8 character, "\xHH" with two capital hex digits;
//   a text that then begins with =, +, - or @, after any apostrophes, gets
//   one apostrophe more in front (a spreadsheet takes the first apostrophe
//   as the mark of a text):
//   "a\tb.txt" -> "a\\tb.txt"   "=1+1" -> "'=1+1"   "'-x" -> "''-x"
//   "'a" -> "'a"   "\xE9t\xE9.txt" -> "\\xE9t\\xE9.txt"   "мир" -> "мир"
// The numbers are written as they are.

#include <array>
#include <string>
#include <string_view>

#include "analysis/report_estimates.h"

namespace pairstat {

// The header line, with its line feed.
extern const std::string_view kTableHeader;

void AppendTableText(std::string& row, std::string_view text);

// Appends the row of one file: its name, the estimates' texts (empty where
// the report did not reach them) and the status.
void AppendTableRow(std::string& rows, std::string_view name,
                    const std::array<std::string, ReportEstimates::kCount>& estimates, std::string_view status);

}  // namespace pairstat
