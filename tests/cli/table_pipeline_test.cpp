// The table's pipeline in-process, with names, rows and callbacks of the
// tests' own: rows that finish out of order are written in order and once
// each, never more than a window of names is in hand, idle is called while
// rows keep coming, and every way a batch stops (names that fail or wait,
// rows that fail, write or idle refusing or failing) ends it with the
// outcome that says so.

#include "cli/table_pipeline.h"

#ifdef PAIRSTAT_EMULATED
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cli/failure_message.h"
#include "tests/support/replaced_allocation.h"

namespace pairstat {
namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
const char* const kNamesFailure = "the names broke off";
const char* const kRowFailure = "the row broke off";
const char* const kWriteFailure = "the write broke off";
const char* const kIdleFailure = "the idle work broke off";

// Whether this process can start a thread. Under some versions of qemu-user
// a cross-built program's first pthread_create never returns; natively a
// batch that hangs is a fault for the tests to find.
bool ThreadsStart() {
#ifdef PAIRSTAT_EMULATED
  static const bool start = [] {
    const pid_t child = ::fork();
    if (child == 0) {
      std::thread([] {}).join();
      ::_exit(0);
    }
    int status = 0;
    for (int tenth = 0; tenth < 20; ++tenth) {
      if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
  }();
  return start;
#else
  return true;
#endif
}

std::size_t Window(int jobs) { return 16 * static_cast<std::size_t>(jobs) + 128; }

// Set on a thread, the next operator new there fails (see below).
thread_local bool tFailNextAllocation = false;

// kMessageNoMemory: a runtime_error, and then no memory for the message
// that tells it.
enum class Fault { kNone, kRuntime, kNoMemory, kMessageNoMemory };

[[noreturn]] void Throw(Fault fault, const char* message) {
  if (fault == Fault::kNoMemory) throw std::bad_alloc();
  std::runtime_error error(message);
  tFailNextAllocation = fault == Fault::kMessageNoMemory;
  throw error;
}

// In which order the fake rows are finished.
enum class Order {
  kAsTaken,
  // In each run of `jobs` names, every row but the last waits for the next
  // one: each run finishes from its end.
  kRunsFromTheEnd,
  // The first row waits until a full window of names is read.
  kFirstAfterFullWindow,
  // Rows keep coming: each write waits until the next row is done, so that
  // the writer never finds none ready. A row is known done when its worker
  // is called again; no row is made a quarter window ahead of the rows
  // written, so that the window never fills and that worker finds a name.
  kKeepComing,
};

// Which rows the batch writes.
enum class Rows {
  kEvery,             // the row of every name given
  kSomeFirst,         // the rows of the first names, as many as were done
  kBeforeRefusal,     // the rows before the one that write refused
  kAsIdleSawWritten,  // as many as the refusing idle was told were written
};

struct Case {
  const char* label;
  // The names: windows * Window(jobs) + names of them, then the end, or a
  // failure, or a wait until Stop.
  std::size_t windows = 0, names = 0;
  Fault namesFail = Fault::kNone;
  bool namesWaitForStop = false;
  bool namesWaitForRows = false;  // each name read only once every earlier row is written
  // The rows.
  Order order = Order::kAsTaken;
  std::size_t rowFailsAt = kNever;
  Fault rowFailure = Fault::kNone;
  std::size_t incompleteAt = kNever;
  // The callbacks: write refuses by returning false, or by throwing.
  std::size_t writeRefusesAt = kNever;
  Fault writeFailure = Fault::kNone;
  std::size_t idleRefusesWhenWritten = kNever;
  Fault idleFailure = Fault::kNone;
  // What the batch must do.
  Rows rows = Rows::kEvery;
  bool written = true;
  const char* failure = "";  // the message of the runtime_error thrown, or empty
  bool outOfMemory = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

std::string RowOf(std::size_t index) { return std::to_string(index) + "\tmade\n"; }

// Everything the fakes share, under one mutex: they wait for each other's
// progress on one condition, and every wait ends when the batch stops the
// names, so that a batch that stops never leaves a fake waiting.
class Harness {
 public:
  Harness(const Case& c, int jobs)
      : case_(c), jobs_(static_cast<std::size_t>(jobs)), window_(Window(jobs)),
        total_(c.windows * window_ + c.names), finished_(total_, false), knownDone_(total_, false), made_(total_, 0) {}

  TableOutcome Run() {
    class Names : public TableNames {
     public:
      explicit Names(Harness& harness) : harness_(harness) {}
      bool Next(std::string& name) override { return harness_.Next(name); }
      void Stop() override { harness_.Stop(); }

     private:
      Harness& harness_;
    } names(*this);
    TableCallbacks callbacks;
    callbacks.makeRowMaker = [this]() -> RowMaker {
      const std::lock_guard lock(mutex_);
      ++makers_;
      // The row this worker made last is done once it is called again.
      return [this, last = kNever](const std::string& name, std::string& row) mutable {
        return MakeRow(name, row, last);
      };
    };
    callbacks.write = [this](std::string_view rows) { return Write(rows); };
    callbacks.idle = [this](std::size_t done, std::size_t known) { return Idle(done, known); };
    return RunTablePipeline(names, static_cast<int>(jobs_), callbacks);
  }

  // After Run, on the test's thread.
  void ExpectDone(const TableOutcome& outcome) const {
    const Case& c = case_;
    // The rows written are those of the first names, in order, once each.
    std::size_t at = 0;
    for (std::size_t i = 0; i < accepted_; ++i) {
      const std::string row = RowOf(i);
      if (output_.compare(at, row.size(), row) != 0) {
        ADD_FAILURE() << "row " << i << " written as " << output_.substr(at, output_.find('\n', at) - at);
        break;
      }
      at += row.size();
    }
    switch (c.rows) {
      case Rows::kEvery:
        EXPECT_EQ(accepted_, total_);
        break;
      case Rows::kSomeFirst:
        EXPECT_LE(accepted_, std::min(c.rowFailsAt, total_));
        break;
      case Rows::kBeforeRefusal:
        EXPECT_LE(accepted_, c.writeRefusesAt);
        EXPECT_TRUE(writeRefused_);
        break;
      case Rows::kAsIdleSawWritten:
        EXPECT_TRUE(idleRefused_);
        EXPECT_EQ(accepted_, writtenWhenIdleRefused_);
        EXPECT_GE(accepted_, c.idleRefusesWhenWritten);
        break;
    }
    EXPECT_EQ(outcome.written, c.written);
    EXPECT_EQ(outcome.failure, *c.failure == '\0' ? "" : FailureMessage(std::runtime_error(c.failure)));
    EXPECT_EQ(outcome.outOfMemory, c.outOfMemory);
    EXPECT_EQ(outcome.allComplete, !incompleteHanded_);

    EXPECT_LE(mostInHand_, window_) << "names read and not yet written";
    if (c.order == Order::kFirstAfterFullWindow) {
      EXPECT_EQ(mostInHand_, window_) << "names read while the first row waits";
    }
    if (c.order == Order::kKeepComing) {
      EXPECT_TRUE(nextRowDoneWhenIdleRefused_) << "idle waited for a pause in the rows";
    }
    EXPECT_EQ(nextAfterEnd_, 0U) << "Next called after the names ended";
    EXPECT_EQ(callsAfterRefusal_, 0U) << "write or idle called after a refusal";
    EXPECT_EQ(makers_, jobs_) << "one row maker for each worker";
    for (std::size_t i = 0; i < given_; ++i) EXPECT_LE(made_[i], 1) << "row " << i << " made more than once";
    for (std::size_t i = 0; i < accepted_; ++i) EXPECT_EQ(made_[i], 1) << "row " << i << " written, never made";
    EXPECT_FALSE(stuck_) << "a fake waited a minute for the batch";
  }

 private:
  // Waits until ready() or the names are stopped; a minute at most, so that
  // a batch that stalls fails rather than hangs.
  template <typename Ready>
  void Await(std::unique_lock<std::mutex>& lock, Ready ready) {
    if (!changed_.wait_for(lock, std::chrono::minutes(1), [&] { return stopped_ || ready(); })) stuck_ = true;
  }

  bool Next(std::string& name) {
    std::unique_lock lock(mutex_);
    if (namesEnded_) ++nextAfterEnd_;
    const std::size_t index = given_;
    if (case_.namesWaitForRows) Await(lock, [&] { return accepted_ == index; });
    if (index == total_ || (case_.namesWaitForRows && accepted_ != index)) {
      namesEnded_ = true;
      if (case_.namesFail != Fault::kNone) Throw(case_.namesFail, kNamesFailure);
      if (case_.namesWaitForStop) Await(lock, [] { return false; });
      return false;
    }
    mostInHand_ = std::max(mostInHand_, index + 1 - accepted_);
    name = std::to_string(index);
    ++given_;
    changed_.notify_all();
    return true;
  }

  void Stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

  bool MakeRow(const std::string& name, std::string& row, std::size_t& last) {
    const std::size_t index = std::stoul(name);
    std::unique_lock lock(mutex_);
    ++made_[index];
    if (last != kNever) knownDone_[last] = true;
    last = index;
    changed_.notify_all();
    if (case_.order == Order::kKeepComing) Await(lock, [&] { return index < accepted_ + window_ / 4; });
    if (case_.order == Order::kRunsFromTheEnd && index % jobs_ != jobs_ - 1 && index + 1 < total_)
      Await(lock, [&] { return finished_[index + 1]; });
    if (case_.order == Order::kFirstAfterFullWindow && index == 0) Await(lock, [&] { return given_ == window_; });
    if (index == case_.rowFailsAt) Throw(case_.rowFailure, kRowFailure);
    row += RowOf(index);
    finished_[index] = true;
    changed_.notify_all();
    return index != case_.incompleteAt;
  }

  bool Write(std::string_view rows) {
    std::unique_lock lock(mutex_);
    if (writeRefused_ || idleRefused_) ++callsAfterRefusal_;
    const std::size_t first = handed_;
    for (std::size_t end = 0; (end = rows.find('\n', end)) != std::string_view::npos; ++end) ++handed_;
    if (case_.incompleteAt >= first && case_.incompleteAt < handed_) incompleteHanded_ = true;
    if (case_.writeRefusesAt >= first && case_.writeRefusesAt < handed_) {
      writeRefused_ = true;
      if (case_.writeFailure != Fault::kNone) Throw(case_.writeFailure, kWriteFailure);
      return false;
    }
    output_ += rows;
    accepted_ = handed_;
    changed_.notify_all();
    if (case_.order == Order::kKeepComing && handed_ < total_) Await(lock, [&] { return knownDone_[handed_]; });
    return true;
  }

  bool Idle(std::size_t done, std::size_t known) {
    const std::lock_guard lock(mutex_);
    if (writeRefused_ || idleRefused_) ++callsAfterRefusal_;
    EXPECT_EQ(done, accepted_) << "idle is told the rows written";
    EXPECT_LE(done, known);
    EXPECT_LE(known, given_) << "idle is told no more names than were read";
    if (done < case_.idleRefusesWhenWritten) return true;
    idleRefused_ = true;
    writtenWhenIdleRefused_ = done;
    nextRowDoneWhenIdleRefused_ = accepted_ < total_ && knownDone_[accepted_];
    if (case_.idleFailure != Fault::kNone) Throw(case_.idleFailure, kIdleFailure);
    return false;
  }

  const Case& case_;
  const std::size_t jobs_, window_, total_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> finished_, knownDone_;
  std::vector<int> made_;
  std::size_t makers_ = 0;
  std::size_t given_ = 0, mostInHand_ = 0, nextAfterEnd_ = 0;
  bool namesEnded_ = false, stopped_ = false, stuck_ = false;
  std::string output_;
  std::size_t handed_ = 0, accepted_ = 0, callsAfterRefusal_ = 0, writtenWhenIdleRefused_ = 0;
  bool incompleteHanded_ = false, writeRefused_ = false, idleRefused_ = false, nextRowDoneWhenIdleRefused_ = false;
};

class TablePipeline : public ::testing::TestWithParam<std::tuple<int, Case>> {
 protected:
  void SetUp() override {
    if (!ThreadsStart()) GTEST_SKIP() << "the emulator that runs the tests cannot start threads";
  }
};

TEST_P(TablePipeline, WritesItsRowsInOrderAndStopsAsItMust) {
  const auto& [jobs, c] = GetParam();
  Harness harness(c, jobs);
  const TableOutcome outcome = harness.Run();
  harness.ExpectDone(outcome);
}

const Case kCases[] = {
    {.label = "EveryRow", .names = 300},
    {.label = "RunsFinishedFromTheirEnd", .windows = 3, .names = 7, .order = Order::kRunsFromTheEnd},
    {.label = "FirstRowAfterAFullWindow", .windows = 2, .names = 5, .order = Order::kFirstAfterFullWindow},
    {.label = "NamesReadOnlyOnceTheRowsBeforeAreWritten", .names = 40, .namesWaitForRows = true},
    {.label = "AnIncompleteRow", .names = 50, .incompleteAt = 17},
    {.label = "NoName", .names = 0},
    {.label = "NamesThatFail", .names = 40, .namesFail = Fault::kRuntime, .order = Order::kRunsFromTheEnd,
     .failure = kNamesFailure},
    {.label = "NamesOutOfMemory", .names = 40, .namesFail = Fault::kNoMemory, .rows = Rows::kSomeFirst,
     .outOfMemory = true},
    {.label = "ARowThatFails", .names = 100, .rowFailsAt = 37, .rowFailure = Fault::kRuntime,
     .rows = Rows::kSomeFirst, .failure = kRowFailure},
    {.label = "ARowOutOfMemory", .names = 100, .rowFailsAt = 37, .rowFailure = Fault::kNoMemory,
     .rows = Rows::kSomeFirst, .outOfMemory = true},
    // A failure whose message cannot be made is told as a lack of memory.
    {.label = "ARowThatFailsWithoutMemoryForItsMessage", .names = 100, .rowFailsAt = 37,
     .rowFailure = Fault::kMessageNoMemory, .rows = Rows::kSomeFirst, .outOfMemory = true},
    {.label = "NamesThatFailWithoutMemoryForTheirMessage", .names = 40, .namesFail = Fault::kMessageNoMemory,
     .order = Order::kRunsFromTheEnd, .outOfMemory = true},
    {.label = "ARowThatFailsWhileTheNamesWait", .names = 50, .namesWaitForStop = true, .rowFailsAt = 20,
     .rowFailure = Fault::kRuntime, .rows = Rows::kSomeFirst, .failure = kRowFailure},
    {.label = "TheFirstRowOutOfMemoryWithAFullWindow", .windows = 2, .order = Order::kFirstAfterFullWindow,
     .rowFailsAt = 0, .rowFailure = Fault::kNoMemory, .rows = Rows::kSomeFirst, .outOfMemory = true},
    {.label = "WriteRefuses", .windows = 2, .order = Order::kRunsFromTheEnd, .writeRefusesAt = 30,
     .rows = Rows::kBeforeRefusal, .written = false},
    {.label = "WriteFails", .names = 80, .writeRefusesAt = 30, .writeFailure = Fault::kRuntime,
     .rows = Rows::kBeforeRefusal, .failure = kWriteFailure},
    {.label = "WriteRefusesWhileTheNamesWait", .names = 50, .namesWaitForStop = true, .writeRefusesAt = 49,
     .rows = Rows::kBeforeRefusal, .written = false},
    {.label = "IdleRefusesAtOnce", .names = 0, .namesWaitForStop = true, .idleRefusesWhenWritten = 0,
     .rows = Rows::kAsIdleSawWritten, .written = false},
    {.label = "IdleRefusesPartWay", .names = 100, .namesWaitForStop = true, .order = Order::kRunsFromTheEnd,
     .idleRefusesWhenWritten = 10, .rows = Rows::kAsIdleSawWritten, .written = false},
    {.label = "IdleOutOfMemory", .names = 30, .namesWaitForStop = true, .idleRefusesWhenWritten = 30,
     .idleFailure = Fault::kNoMemory, .rows = Rows::kAsIdleSawWritten, .outOfMemory = true},
    // Far more names than rows are made before idle's time comes: some
    // tens of thousands here.
    {.label = "IdleWhileRowsKeepComing", .names = 4000000, .order = Order::kKeepComing, .idleRefusesWhenWritten = 1,
     .rows = Rows::kAsIdleSawWritten, .written = false},
    {.label = "IdleRefusesOnceEveryRowIsWritten", .names = 25, .namesWaitForStop = true,
     .idleRefusesWhenWritten = 25, .rows = Rows::kAsIdleSawWritten, .written = false},
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Case>>& param) {
  return std::string(std::get<1>(param.param).label) + "_jobs" + std::to_string(std::get<0>(param.param));
}

INSTANTIATE_TEST_SUITE_P(Table, TablePipeline,
                         ::testing::Combine(::testing::Values(1, 4, 15), ::testing::ValuesIn(kCases)), CaseName);

// A row that fails after write refused, which stopped the batch, is no
// failure of the batch's: it stopped for the write alone. The second row
// is begun before the first is refused and fails once the names are
// stopped.
TEST(TablePipelineStopped, ARowThatFailsAfterWriteRefusedIsNotTold) {
  if (!ThreadsStart()) GTEST_SKIP() << "the emulator that runs the tests cannot start threads";
  std::mutex mutex;
  std::condition_variable changed;
  bool secondBegun = false, stopped = false;
  const auto set = [&](bool& flag) {
    const std::lock_guard lock(mutex);
    flag = true;
    changed.notify_all();
  };
  const auto await = [&](const bool& flag) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return flag; });
  };
  class Names : public TableNames {
   public:
    explicit Names(std::function<void()> stop) : stop_(std::move(stop)) {}
    bool Next(std::string& name) override {
      if (given_ == 2) return false;
      name = given_++ == 0 ? "first" : "second";
      return true;
    }
    void Stop() override { stop_(); }

   private:
    std::function<void()> stop_;
    int given_ = 0;
  } names([&] { set(stopped); });
  TableCallbacks callbacks;
  callbacks.makeRowMaker = [&]() -> RowMaker {
    return [&](const std::string& name, std::string& row) {
      if (name == "first") return row += "first\n", true;
      set(secondBegun);
      await(stopped);
      throw std::runtime_error(kRowFailure);
    };
  };
  callbacks.write = [&](std::string_view) {
    await(secondBegun);
    return false;
  };
  callbacks.idle = [](std::size_t, std::size_t) { return true; };
  const TableOutcome outcome = RunTablePipeline(names, 1, callbacks);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.failure, "");
  EXPECT_FALSE(outcome.outOfMemory);
}

}  // namespace
}  // namespace pairstat

// The program's allocations, failing once where a test asks for it.
void* AllocateForTest(std::size_t size) {
  if (pairstat::tFailNextAllocation) {
    pairstat::tFailNextAllocation = false;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void FreeForTest(void* block) noexcept { std::free(block); }
