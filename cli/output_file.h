#pragma once
// Standard output (or a file) that tells when it was lost: bytes go out
// through a buffer, and the first failed write is kept, so that a report
// that did not reach its reader (a full disk, /dev/full, a closed standard
// output) ends the tool with a failure instead of a success.

#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/standard_streams.h"

namespace pairstat {

class OutputFile {
 public:
  // Writes to stream; with an error other than 0, nothing is written and
  // Flush returns that error.
  explicit OutputFile(platform::StandardStream stream, int error = 0);
  // Writes to a file opened for writing, which the caller closes.
  explicit OutputFile(platform::FileHandle file);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  // Writes out what is buffered; returns the system's error of the first
  // failed write so far, or 0 when everything was written.
  int Flush();
  // The error of the first failed write so far, or 0.
  int error() const { return error_; }

 private:
  void WriteOut(std::string_view bytes);

  platform::StandardStream stream_ = platform::StandardStream::Output;
  platform::FileHandle file_ = platform::kNoFile;  // kNoFile: stream_
  int error_ = 0;
  std::string buffer_;
};

}  // namespace pairstat
