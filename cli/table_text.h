#pragma once
// The lines of a table of many sample files: a header, then one row a file,
// the fields separated by tabs and the row ended by a line feed.
//
// A text field (a file name, a status) is written so that the row stays one
// line and a spreadsheet shows it as the text it is:
//   tab "\t", line feed "\n", carriage return "\r", backslash "\\";
//   any other control character (C0, DEL and C1: U+0080 to U+009F), the
//   byte order mark U+FEFF and the noncharacters (U+FDD0 to U+FDEF, and
//   U+xFFFE and U+xFFFF of every plane), "\xHH" for each of their bytes,
//   and so every byte that is not part of a valid UTF-8 character, with
//   two capital hex digits (spreadsheets refuse a file that holds them);
//   a text that then begins with =, +, - or @ (a formula) or " (a quoted
//   field), after any apostrophes, gets one apostrophe more in front (a
//   spreadsheet takes the first apostrophe as the mark of a text):
//   "a\tb.txt" -> "a\\tb.txt"   "=1+1" -> "'=1+1"   "'-x" -> "''-x"
//   "'a" -> "'a"   "\xE9t\xE9.txt" -> "\\xE9t\\xE9.txt"   "мир" -> "мир"
// The numbers are written as they are, and so is the line, empty for none.

#include <array>
#include <string>
#include <string_view>

#include "cli/table_row.h"

namespace pairstat {

// Whether a character is written as the \xHH of its bytes.
bool IsEscapedCharacter(char32_t c);

// The header line, with its line feed.
extern const std::string_view kTableHeader;

void AppendTableText(std::string& row, std::string_view text);

// Appends the row of one file: its name, the estimates' texts (empty where
// the report did not reach them), the line and the status.
void AppendTableRow(const TableRowFields& fields, std::string& rows);

}  // namespace pairstat
