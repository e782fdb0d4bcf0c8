#include "cli/failure_hint.h"

#include "analysis/failures.h"
#include "analysis/text_to_number.h"
#include "platform/file.h"

namespace pairstat {

namespace {

// Whether text is a number written with mark.
bool IsNumberWith(const std::string& text, char mark) {
  const ExtendedArithmetic arithmetic;
  try {
    TextToNumber(text, mark);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

std::string FailureHint(const std::exception& failure, const ProgramState& state, const std::string& fileName) {
  if (const auto* convert = dynamic_cast<const EConvertError*>(&failure)) {
    // Read with CR LF and CR alone, such a file is one long line.
    if (state.LineEnds == LineEnds::CrLfOrCr && state.DataFile.MetLoneLineFeed())
      return "(lines end in LF alone: --accept-lf reads them)";
    for (const char mark : {'.', ','}) {
      if (mark != state.DecimalMark && IsNumberWith(convert->line(), mark))
        return std::string("(--decimal-mark ") + mark + " reads this number)";
    }
    return {};
  }
  if (const auto* io = dynamic_cast<const EInOutError*>(&failure);
      io != nullptr && io->code() == platform::kAccessDenied && platform::IsOtherThanRegularFile(fileName))
    return "(not a regular file: a folder, a device or a pipe)";
  return {};
}

}  // namespace pairstat
