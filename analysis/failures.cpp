#include "analysis/failures.h"

#include "analysis/display_text.h"

namespace pairstat {

namespace {

std::string IoMessage(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

// Appended rather than built with "'" + text: GCC 12 at -O3 warns falsely
// (-Wrestrict) when a literal is prepended to a temporary string.
std::string ConvertMessage(std::string_view line) {
  std::string message = "'";
  message += DisplayText(line);
  message += "' is not a valid floating point value";
  return message;
}

}  // namespace

EInOutError::EInOutError(int code) : Failure(IoMessage(code)), code_(code) {}

EConvertError::EConvertError(std::string_view line) : Failure(ConvertMessage(line)), line_(line) {}

void ThrowFloatingPointFault(bool invalidOperation) {
  if (invalidOperation) throw EInvalidOp();
  throw EOverflow();
}

std::string WithFinalFullStop(std::string message) {
  // Compared as unsigned bytes: every byte of a multi-byte UTF-8 character is
  // above ".", just as any non-ASCII character's code is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace pairstat
