#pragma once
// The names of a table's files, one at a time: the FILE arguments, or the
// names a stream holds (--files0-from), each ended by a zero byte, the last
// one perhaps not. Names are bytes, taken as they are.

#include <string>
#include <vector>

#include "platform/stoppable_reader.h"

namespace pairstat {

class TableNames {
 public:
  virtual ~TableNames() = default;
  // Replaces name with the next name; false when there is none.
  virtual bool Next(std::string& name) = 0;
  // Ends a Next that waits for a name on another thread with false, and
  // keeps every later one from waiting: it gives only names already in
  // hand, then false. Names that never wait, as the arguments, need do
  // nothing. Safe to call from any thread.
  virtual void Stop() {}
};

class ArgumentNames : public TableNames {
 public:
  explicit ArgumentNames(const std::vector<std::string>& names) : names_(names) {}
  bool Next(std::string& name) override;

 private:
  const std::vector<std::string>& names_;
  std::size_t next_ = 0;
};

class StreamNames : public TableNames {
 public:
  // Reads the names from file, which it does not close; source names the
  // stream in messages. Throws std::system_error when what Stop needs
  // cannot be made.
  StreamNames(platform::FileHandle file, std::string source);

  // Throws std::runtime_error, with a message that names the source, when
  // the stream cannot be read.
  bool Next(std::string& name) override;
  void Stop() override;

 private:
  // Refills the buffer; false at the end of the stream or after Stop.
  bool Fill();

  platform::StoppableReader reader_;
  std::string source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0, end_ = 0;
  bool ended_ = false;
};

}  // namespace pairstat
