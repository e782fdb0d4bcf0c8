#include "cli/table_text.h"

#include "analysis/display_text.h"

namespace pairstat {

const std::string_view kTableHeader = "file\tmean x\tmean y\tRxy\ta1\ta0\tstatus\n";

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool BeginsLikeAFormula(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\'');
  return first != text.npos && std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

void AppendHexEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xFu];
}

}  // namespace

void AppendTableText(std::string& row, std::string_view text) {
  // Only the first character decides, and an escape begins with a backslash.
  if (BeginsLikeAFormula(text)) row += '\'';
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    switch (byte) {
      case '\t': row += "\\t"; break;
      case '\n': row += "\\n"; break;
      case '\r': row += "\\r"; break;
      case '\\': row += "\\\\"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          AppendHexEscape(row, byte);
        } else if (byte < 0x80) {
          row += static_cast<char>(byte);
        } else if ((length = Utf8CharacterLength(text)) != 0) {
          row.append(text.substr(0, length));
        } else {
          AppendHexEscape(row, byte);
          length = 1;
        }
    }
    text.remove_prefix(length);
  }
}

void AppendTableRow(std::string& rows, std::string_view name,
                    const std::array<std::string, ReportEstimates::kCount>& estimates, std::string_view status) {
  AppendTableText(rows, name);
  for (const std::string& estimate : estimates) {
    rows += '\t';
    rows += estimate;
  }
  rows += '\t';
  AppendTableText(rows, status);
  rows += '\n';
}

}  // namespace pairstat
