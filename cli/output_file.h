#pragma once
// Output that tells when it was lost: bytes go to a file descriptor through
// a buffer, and the first failed write is kept, so that a report or a
// picture that did not reach its file (a full disk, /dev/full, a closed
// standard output) ends the tool with a failure instead of a success.

#include <string>
#include <string_view>

namespace pairstat {

class OutputFile {
 public:
  // Writes to descriptor, which the object does not close; with an error
  // other than 0, nothing is written and Flush returns that error.
  explicit OutputFile(int descriptor, int error = 0);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  // Writes out what is buffered; returns the errno of the first failed
  // write so far, or 0 when everything was written.
  int Flush();
  // The errno of the first failed write so far, or 0.
  int error() const { return error_; }

 private:
  void WriteOut(std::string_view bytes);

  int descriptor_;
  int error_ = 0;
  std::string buffer_;
};

// Writes bytes to a new file (or over an old one) at path, taken byte for
// byte as given; returns 0, or the errno of what failed. A file that could
// not be written whole is removed.
int WriteWholeFile(const std::string& path, std::string_view bytes);

// Makes standard input, output and error open descriptors, on /dev/null
// where one was closed, so that no file the tool opens takes their place.
// Returns whether standard output was closed: its report cannot be written.
bool ReserveStandardDescriptors();

}  // namespace pairstat
