#pragma once
// A line sink that only counts: for runs whose lines are not looked at.

#include "analysis/line_sink.h"

namespace pairstat::testing {

class CountingSink : public LineSink {
 public:
  void Add(std::string_view) override { ++lines; }
  int lines = 0;
};

}  // namespace pairstat::testing
