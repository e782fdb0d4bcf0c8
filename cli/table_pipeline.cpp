#include "cli/table_pipeline.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/failure_message.h"

namespace pairstat {

namespace {

constexpr auto kIdleTick = std::chrono::milliseconds(100);

// The batch's state, shared by its threads under one mutex. Names are
// numbered in reading order; slot i % window holds name i from its reading
// until its row is written. Invariant: written <= taken <= named <=
// written + window, and the done slots (done_ of them) lie between written
// and taken.
//
// Threads wake each other seldom, since a wake costs more than a row: the
// writer is woken when half the window is done, or when its next row is
// done and no name waits for a worker (a slow list of names, or the end).
class Batch {
 public:
  Batch(TableNames& names, int jobs, const TableCallbacks& callbacks)
      : names_(names), callbacks_(callbacks), slots_(16 * static_cast<std::size_t>(jobs) + 128) {}

  TableOutcome Run(int jobs);

 private:
  struct Slot {
    std::string name;
    std::string row;
    bool complete = false;
    bool done = false;
  };

  Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }
  void ReadNames();
  void MakeRows();
  void WriteRows();
  // Stops the batch for good: every thread ends as soon as it can.
  void Fail(const std::exception* failure);
  void StopLocked();
  bool Check() const {
    return written_ <= taken_ && taken_ <= named_ && named_ <= written_ + slots_.size() && done_ <= taken_ - written_;
  }

  TableNames& names_;
  const TableCallbacks& callbacks_;
  std::mutex mutex_;
  std::condition_variable roomFreed_, nameRead_, rowDone_;
  std::vector<Slot> slots_;
  std::size_t named_ = 0, taken_ = 0, written_ = 0;
  std::size_t done_ = 0;  // slots done and not yet written
  bool namesEnded_ = false, stopping_ = false, writerWaits_ = false;
  TableOutcome outcome_;
};

void Batch::StopLocked() {
  stopping_ = true;
  roomFreed_.notify_all();
  nameRead_.notify_all();
  rowDone_.notify_all();
  names_.Stop();
}

void Batch::Fail(const std::exception* failure) {
  const std::lock_guard lock(mutex_);
  if (!stopping_ && outcome_.failure.empty() && !outcome_.outOfMemory) {
    // A message of its own needs memory too.
    try {
      if (dynamic_cast<const std::bad_alloc*>(failure) != nullptr)
        outcome_.outOfMemory = true;
      else
        outcome_.failure = failure != nullptr ? FailureMessage(*failure) : InOwnWords("unexpected failure");
    } catch (...) {
      outcome_.outOfMemory = true;
    }
  }
  StopLocked();
}

void Batch::ReadNames() {
  try {
    while (true) {
      {
        std::unique_lock lock(mutex_);
        roomFreed_.wait(lock, [this] { return stopping_ || named_ < written_ + slots_.size(); });
        if (stopping_) break;
      }
      // The slot after the last name is free and no other thread looks at it.
      if (!names_.Next(SlotOf(named_).name)) break;
      const std::lock_guard lock(mutex_);
      ++named_;
      assert(Check());
      nameRead_.notify_one();
    }
  } catch (const std::bad_alloc& failure) {
    Fail(&failure);
  } catch (const std::exception& failure) {
    // The names that could be read are still worked through. The first
    // failure is the one told.
    const std::lock_guard lock(mutex_);
    try {
      if (outcome_.failure.empty() && !outcome_.outOfMemory) outcome_.failure = FailureMessage(failure);
    } catch (...) {
      outcome_.outOfMemory = true;
    }
  } catch (...) {
    Fail(nullptr);
  }
  const std::lock_guard lock(mutex_);
  namesEnded_ = true;
  nameRead_.notify_all();
  rowDone_.notify_all();
}

void Batch::MakeRows() {
  try {
    const RowMaker makeRow = callbacks_.makeRowMaker();
    while (true) {
      std::size_t index;
      {
        std::unique_lock lock(mutex_);
        nameRead_.wait(lock, [this] { return stopping_ || taken_ < named_ || namesEnded_; });
        if (stopping_ || taken_ == named_) return;
        index = taken_++;
      }
      Slot& slot = SlotOf(index);
      slot.row.clear();
      slot.complete = makeRow(slot.name, slot.row);
      const std::lock_guard lock(mutex_);
      slot.done = true;
      ++done_;
      assert(Check());
      if (writerWaits_ && SlotOf(written_).done && (2 * done_ >= slots_.size() || taken_ == named_))
        rowDone_.notify_one();
    }
  } catch (const std::exception& failure) {
    Fail(&failure);
  } catch (...) {
    Fail(nullptr);
  }
}

void Batch::WriteRows() {
  std::unique_lock lock(mutex_);
  const auto rowReady = [this] { return written_ < named_ && SlotOf(written_).done; };
  auto lastIdle = std::chrono::steady_clock::now();
  // Tells idle how far the batch is; false when it stops the batch.
  const auto idle = [&] {
    const std::size_t done = written_, known = named_;
    lock.unlock();
    const bool going = callbacks_.idle(done, known);
    lastIdle = std::chrono::steady_clock::now();
    lock.lock();
    if (!going) {
      outcome_.written = false;
      StopLocked();
    }
    return going;
  };
  while (!stopping_) {
    std::size_t ready = 0;
    while (written_ + ready < named_ && SlotOf(written_ + ready).done) ++ready;
    if (ready > 0) {
      // Done slots belong to this thread until written_ passes them.
      lock.unlock();
      bool accepted = true;
      for (std::size_t i = written_; i < written_ + ready && accepted; ++i) {
        accepted = callbacks_.write(SlotOf(i).row);
        outcome_.allComplete = outcome_.allComplete && SlotOf(i).complete;
      }
      lock.lock();
      if (!accepted) {
        outcome_.written = false;
        return StopLocked();
      }
      for (std::size_t i = written_; i < written_ + ready; ++i) SlotOf(i).done = false;
      written_ += ready;
      done_ -= ready;
      assert(Check());
      roomFreed_.notify_one();
      // Rows that keep coming do not hold the idle work back.
      if (std::chrono::steady_clock::now() - lastIdle >= kIdleTick && !idle()) return;
      continue;
    }
    if (namesEnded_ && written_ == named_) return;
    if (!idle()) return;
    writerWaits_ = true;
    rowDone_.wait_for(lock, kIdleTick,
                      [&] { return stopping_ || rowReady() || (namesEnded_ && written_ == named_); });
    writerWaits_ = false;
  }
}

TableOutcome Batch::Run(int jobs) {
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(jobs) + 1);
  // From here on nothing may leave this function before the joins.
  try {
    threads.emplace_back([this] { ReadNames(); });
    for (int i = 0; i < jobs; ++i) threads.emplace_back([this] { MakeRows(); });
  } catch (const std::system_error& failure) {
    // Fewer workers than asked still make every row; without any, the batch
    // cannot go on.
    if (threads.size() < 2) {
      try {
        const std::runtime_error cannotStart("cannot start a thread: " + failure.code().message());
        Fail(&cannotStart);
      } catch (const std::bad_alloc& noMemory) {
        Fail(&noMemory);
      }
    }
  }
  try {
    if (threads.size() >= 2) WriteRows();
  } catch (const std::exception& failure) {
    Fail(&failure);
  }
  {
    const std::lock_guard lock(mutex_);
    StopLocked();
  }
  for (std::thread& thread : threads) thread.join();
  return std::move(outcome_);
}

}  // namespace

TableOutcome RunTablePipeline(TableNames& names, int jobs, const TableCallbacks& callbacks) {
  assert(jobs >= 1 && jobs <= kMostJobs);
  Batch batch(names, jobs, callbacks);
  return batch.Run(jobs);
}

}  // namespace pairstat
