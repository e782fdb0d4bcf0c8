#include "cli/table_row.h"

#include <exception>

#include "analysis/failures.h"
#include "analysis/load_command.h"
#include "analysis/text_to_number.h"
#include "cli/failure_hint.h"
#include "cli/failure_message.h"

namespace pairstat {

namespace {

// A line cut at the bound converts as the whole line does only past the
// longest text that can still be a number.
static_assert(kLongestHeldLine >= kLongestNumberText);

constexpr std::string_view kEllipsis = "…";
constexpr std::size_t kTextEnd = 60;  // characters kept after the ellipsis

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The byte where the character count-th from the start begins (the end
// when there are fewer).
std::size_t AfterCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; at < text.size(); ++at)
    if (!IsContinuationByte(text[at]) && count-- == 0) break;
  return at;
}

// The byte where the last count characters begin.
std::size_t BeforeLastCharacters(std::string_view text, std::size_t count) {
  std::size_t at = text.size();
  while (at > 0 && count > 0)
    if (!IsContinuationByte(text[--at])) --count;
  return at;
}

// The line a failure arose at: a line that did not convert, or one whose
// reading failed; none when the file could not be opened, while closing
// and in the estimates.
int FailureLine(const std::exception& failure, const ProgramState& state) {
  const bool atLine = dynamic_cast<const EConvertError*>(&failure) != nullptr ||
                      (dynamic_cast<const EInOutError*>(&failure) != nullptr && state.DataFile.IsOpen());
  return atLine ? state.DataFile.LinesRead() : 0;
}

}  // namespace

std::string ShortText(std::string_view text, std::size_t most) {
  if (AfterCharacters(text, most) == text.size()) return std::string(text);
  std::string shortened(text.substr(0, AfterCharacters(text, most - kTextEnd - 1)));
  shortened += kEllipsis;
  shortened += text.substr(BeforeLastCharacters(text, kTextEnd));
  return shortened;
}

TableRowMaker::TableRowMaker(char decimalMark, LineEnds lineEnds, RowEncoder encode) : encode_(encode) {
  state_.DecimalMark = decimalMark;
  state_.LineEnds = lineEnds;
  state_.DataFile.HoldAtMost(kLongestHeldLine);
}

bool TableRowMaker::AppendRow(const std::string& name, std::string& rows) {
  estimates_.Clear();
  std::string status = "ok";
  int line = 0;
  bool complete = true;
  try {
    RunLoadCommand(state_, estimates_, name);
  } catch (const std::exception& failure) {
    status = ShortText(FailureMessage(failure), kLongestStatus);
    if (const std::string hint = FailureHint(failure, state_, name); !hint.empty()) status += " " + hint;
    line = FailureLine(failure, state_);
    complete = false;
  }
  encode_({name, estimates_.texts(), line, status, complete}, rows);
  return complete;
}

}  // namespace pairstat
