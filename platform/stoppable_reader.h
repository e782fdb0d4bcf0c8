#pragma once
// Reads a stream that may keep a reader waiting (a pipe, a terminal), with
// a Stop that another thread calls to end a wait at once.

#include <cstddef>
#include <memory>

#include "platform/file.h"

namespace pairstat::platform {

class StoppableReader {
 public:
  // Reads from file, which it does not close. Throws std::system_error
  // when what Stop needs cannot be made.
  explicit StoppableReader(FileHandle file);
  ~StoppableReader();
  StoppableReader(const StoppableReader&) = delete;
  StoppableReader& operator=(const StoppableReader&) = delete;

  // Reads at most size bytes into buffer, waiting until some come. Returns
  // their count, 0 at the end of the stream or once stopped, or -1 with
  // the system's error in error.
  std::ptrdiff_t Read(char* buffer, std::size_t size, int& error);
  // Ends the Read that waits now and every later one. Safe from any thread.
  void Stop();
  bool stopped() const;

 private:
  struct Waker;
  FileHandle file_;
  std::unique_ptr<Waker> waker_;
};

}  // namespace pairstat::platform
