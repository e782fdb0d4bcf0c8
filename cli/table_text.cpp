#include "cli/table_text.h"

#include <algorithm>

#include "analysis/display_text.h"

namespace pairstat {

const std::string_view kTableHeader = "file\tmean x\tmean y\tRxy\ta1\ta0\tline\tstatus\n";

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A formula's first character, or a quote that would open a quoted field.
bool NeedsTheGuard(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\'');
  return first != text.npos && std::string_view("=+-@\"").find(text[first]) != std::string_view::npos;
}

// The code point of a valid UTF-8 character of length bytes.
char32_t CodePoint(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead;
  char32_t c = character.size() == 2 ? lead & 0x1Fu : character.size() == 3 ? lead & 0x0Fu : lead & 0x07u;
  for (std::size_t k = 1; k < character.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(character[k]) & 0x3Fu);
  return c;
}

void AppendHexEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xFu];
}

}  // namespace

bool IsEscapedCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) ||
         (c & 0xFFFEu) == 0xFFFEu;
}

void AppendTableText(std::string& row, std::string_view text) {
  // Only the first character decides, and an escape begins with a backslash.
  if (NeedsTheGuard(text)) row += '\'';
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    switch (byte) {
      case '\t': row += "\\t"; break;
      case '\n': row += "\\n"; break;
      case '\r': row += "\\r"; break;
      case '\\': row += "\\\\"; break;
      default:
        // A character that is kept, or each byte of it (or the one byte of
        // no valid character) escaped.
        length = byte < 0x80 ? 1 : Utf8CharacterLength(text);
        if (length != 0 && !IsEscapedCharacter(CodePoint(text.substr(0, length)))) {
          row.append(text.substr(0, length));
        } else {
          length = std::max<std::size_t>(length, 1);
          for (const char b : text.substr(0, length)) AppendHexEscape(row, static_cast<unsigned char>(b));
        }
    }
    text.remove_prefix(length);
  }
}

void AppendTableRow(const TableRowFields& fields, std::string& rows) {
  AppendTableText(rows, fields.name);
  for (const std::string& estimate : fields.estimates) {
    rows += '\t';
    rows += estimate;
  }
  rows += '\t';
  if (fields.line != 0) rows += std::to_string(fields.line);
  rows += '\t';
  AppendTableText(rows, fields.status);
  rows += '\n';
}

}  // namespace pairstat
