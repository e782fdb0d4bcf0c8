#pragma once
// Where the load command's report lines go: the window's memo, the
// command-line tool's standard output, a test's list.

#include <string_view>

namespace pairstat {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // Appends one line (UTF-8, without a line end) below all earlier ones.
  virtual void Add(std::string_view line) = 0;
};

}  // namespace pairstat
