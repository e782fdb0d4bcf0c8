#include "cli/progress_line.h"

#include <algorithm>

#include "platform/standard_streams.h"

namespace pairstat {

namespace {

constexpr auto kFirstAfter = std::chrono::seconds(1);
constexpr auto kEvery = std::chrono::milliseconds(250);

// As far as the terminal takes it: a lost progress line loses no result.
void WriteToTerminal(std::string_view text) { platform::WriteAll(platform::StandardStream::Error, text); }

}  // namespace

ProgressLine::ProgressLine()
    : terminal_(platform::IsTerminal(platform::StandardStream::Error)), start_(Clock::now()), lastDrawn_(start_) {}

void ProgressLine::Update(std::size_t done, std::size_t known) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  // lastDrawn_ starts at start_, so the first drawing is due after a second.
  if (now - start_ < kFirstAfter || now - lastDrawn_ < kEvery) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const auto rate = static_cast<unsigned long long>(static_cast<double>(done) / seconds + 0.5);
  Draw(std::to_string(done) + " of " + std::to_string(known) + " files, " + std::to_string(rate) + " files/s");
}

void ProgressLine::Draw(const std::string& text) {
  // Blanks over what a longer line left. Appended piece by piece: GCC 12
  // at -O3 warns falsely (-Wrestrict) when a literal is prepended to a
  // temporary string.
  std::string line = "\r";
  line += text;
  if (text.size() < shownLength_) line.append(shownLength_ - text.size(), ' ');
  WriteToTerminal(line);
  shownLength_ = std::max(text.size(), shownLength_);
}

void ProgressLine::Erase() {
  if (shownLength_ == 0) return;
  std::string blanks = "\r";
  blanks.append(shownLength_, ' ');
  blanks += '\r';
  WriteToTerminal(blanks);
  shownLength_ = 0;
}

}  // namespace pairstat
