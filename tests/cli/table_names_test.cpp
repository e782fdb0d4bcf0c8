// The names of a table from a terminal, in-process: they end where the
// user types the end of the input, and no later call waits for more.

#include "cli/table_names.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace pairstat {
namespace {

TEST(StreamNames, FromATerminalEndAtTheEndOfInputForGood) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios settings{};
  ::tcgetattr(terminal, &settings);
  settings.c_lflag |= ICANON;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(terminal, TCSANOW, &settings);
  // Two names, then the end of input typed twice: the first ends the line
  // without a line end, the second, at a line's start, ends the input.
  const std::string typed = std::string("a\0b", 3) + static_cast<char>(settings.c_cc[VEOF]) +
                            static_cast<char>(settings.c_cc[VEOF]);
  ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  {
    StreamNames names(terminal, "the terminal");
    std::string name;
    ASSERT_TRUE(names.Next(name));
    EXPECT_EQ(name, "a");
    ASSERT_TRUE(names.Next(name));
    EXPECT_EQ(name, "b");
    EXPECT_FALSE(names.Next(name));
    // A terminal would wait for more input: the end stays the end.
    EXPECT_FALSE(names.Next(name));
  }
  ::close(terminal);
  ::close(master);
}

}  // namespace
}  // namespace pairstat
