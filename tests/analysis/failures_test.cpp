#include "analysis/failures.h"

#include <gtest/gtest.h>

namespace pairstat {
namespace {

TEST(Failures, AFullStopFollowsALastCharacterAboveIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 32", "I/O error 32."},
      {"Ends with a full stop.", "Ends with a full stop."},
      {"Ends below it -", "Ends below it -"},
      {"Ends with a quote '", "Ends with a quote '"},
      {"Ends with a slash /", "Ends with a slash /."},
      {"Кончается на Я", "Кончается на Я."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithFinalFullStop(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace pairstat
