// The table command in-process: it closes the names file it opened.

#include "cli/table_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/process_resources.h"
#include "tests/support/temporary_directory.h"

namespace pairstat {
namespace {

TEST(TableCommand, ClosesTheNamesFileItOpened) {
  const testing::TemporaryDirectory directory;
  Options options;
  options.table = true;
  options.namesFileGiven = true;
  options.namesFile = directory.Write("names", std::string("a\0b\0", 4));
  options.jobs = 1;
  OutputFile lost(platform::StandardStream::Output, EPIPE);  // takes no row
  const int before = testing::OpenFiles();
  EXPECT_EQ(RunTable(options, lost), 1);
  EXPECT_EQ(testing::OpenFiles(), before);
}

}  // namespace
}  // namespace pairstat
