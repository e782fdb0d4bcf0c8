#pragma once
// A file written under a name of its own beside its final name and put in
// its place, in one step, only when complete: an output that fails half
// way leaves nothing behind, and an old file stays whole until then.

#include <string>

#include "platform/file.h"

namespace pairstat {

class PendingFile {
 public:
  // Creates the file beside path, open for writing. Throws
  // std::runtime_error ("cannot write PATH: reason") when it cannot.
  explicit PendingFile(std::string path);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // Removes the file unless it was put in place.
  ~PendingFile();

  platform::FileHandle file() const { return file_; }
  const std::string& name() const { return name_; }
  // Closes the file (kept for the moment); returns 0 or the system's error.
  int Close();
  // Closes it if open and puts it in the place of path; returns 0 or the
  // system's error (the file is then removed).
  int PutInPlace();
  // "cannot write PATH: " and the system's words for error.
  std::string Failure(int error) const;

 private:
  std::string path_, name_;
  platform::FileHandle file_ = platform::kNoFile;
  bool inPlace_ = false;
};

}  // namespace pairstat
