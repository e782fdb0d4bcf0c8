#pragma once
// A line on a terminal that tells how far a table is: "1200 of 5000 files,
// 3400 files/s". It shows only when its descriptor is a terminal and the
// batch has run for a second, changes at most four times a second, and is
// taken off again with blanks, so no escape sequence reaches the terminal.

#include <chrono>
#include <cstddef>
#include <string>

namespace pairstat {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Draws on standard error, only when it is a terminal; the batch's time
  // counts from now.
  ProgressLine();

  // Shows done files of the known ones, when that is due.
  void Update(std::size_t done, std::size_t known);
  // Takes the line off the terminal, as before rows go to the same
  // terminal, and at the end.
  void Erase();

 private:
  void Draw(const std::string& text);

  bool terminal_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_;
  std::size_t shownLength_ = 0;  // characters on the terminal now
};

}  // namespace pairstat
