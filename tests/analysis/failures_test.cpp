#include "analysis/failures.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(Failures, InputOutputMessagesComeFromTheTable) {
  const struct {
    int code;
    const char* message;
  } table[] = {
      {2, "File not found"},          {3, "Invalid filename"},        {4, "Too many open files"},
      {5, "File access denied"},      {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {32, "I/O error 32"},           {105, "I/O error 105"},
  };
  for (const auto& row : table) EXPECT_EQ(std::string(EInOutError(row.code).what()), row.message) << row.code;
}

}  // namespace
}  // namespace pairstat
