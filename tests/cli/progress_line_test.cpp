// The progress line on a terminal, on a clock of the test's own: when it
// is drawn, what it says and how it is taken off again.

#include "cli/progress_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

namespace {

// While set, the monotonic clock of this program stands at gNow.
std::atomic<bool> gFaked{false};
std::atomic<long long> gNow{0};  // nanoseconds

}  // namespace

// Every call of the test program comes here, the C++ library's clocks
// included.
extern "C" int clock_gettime(clockid_t clock, timespec* time) {
  if (gFaked && clock == CLOCK_MONOTONIC) {
    time->tv_sec = static_cast<time_t>(gNow / 1'000'000'000);
    time->tv_nsec = static_cast<long>(gNow % 1'000'000'000);
    return 0;
  }
  using Call = int (*)(clockid_t, timespec*);
  static const auto next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "clock_gettime"));
  return next(clock, time);
}

namespace pairstat {
namespace {

using std::chrono::milliseconds;

// Standard error on a terminal of the test's own, for as long as it lives,
// and the clock stopped at 0.
class OnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    const int terminal = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios raw{};
    ::tcgetattr(terminal, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(terminal, TCSANOW, &raw);
    error_ = ::dup(2);
    ::dup2(terminal, 2);
    ::close(terminal);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    gNow = 0;
    gFaked = true;
    if (std::chrono::steady_clock::now().time_since_epoch().count() != 0) {
      gFaked = false;
      GTEST_SKIP() << "the C++ library's clock does not come through this program's clock_gettime";
    }
  }
  void TearDown() override {
    gFaked = false;
    if (error_ >= 0) ::dup2(error_, 2), ::close(error_);
    if (master_ >= 0) ::close(master_);
  }
  static void At(milliseconds time) { gNow = std::chrono::nanoseconds(time).count(); }
  // What reached the terminal since the last look.
  std::string Shown() {
    std::string shown;
    char buffer[256];
    for (ssize_t count; (count = ::read(master_, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(count));
    return shown;
  }

  int master_ = -1, error_ = -1;
};

TEST_F(OnATerminal, ProgressShowsAfterASecondAtMostFourTimesASecondAndGoesOff) {
  ProgressLine progress;
  At(milliseconds(999));
  progress.Update(10, 100);
  EXPECT_EQ(Shown(), "") << "before a second";
  At(milliseconds(1000));
  progress.Update(1200, 5000);
  EXPECT_EQ(Shown(), "\r1200 of 5000 files, 1200 files/s");
  At(milliseconds(1249));
  progress.Update(1201, 5000);
  EXPECT_EQ(Shown(), "") << "a quarter of a second has not passed";
  // 1000 files in 1.25 s; a shorter line blanks what the longer one left.
  At(milliseconds(1250));
  progress.Update(1000, 5000);
  EXPECT_EQ(Shown(), "\r1000 of 5000 files, 800 files/s ");
  // Rates rounded to the nearest: 666.67 and 333.33.
  At(milliseconds(1500));
  progress.Update(1000, 5000);
  EXPECT_EQ(Shown(), "\r1000 of 5000 files, 667 files/s ");
  At(milliseconds(3000));
  progress.Update(1000, 5000);
  EXPECT_EQ(Shown(), "\r1000 of 5000 files, 333 files/s ");
  progress.Erase();
  EXPECT_EQ(Shown(), "\r" + std::string(32, ' ') + "\r");
  progress.Erase();
  EXPECT_EQ(Shown(), "") << "nothing to take off";
}

}  // namespace
}  // namespace pairstat
