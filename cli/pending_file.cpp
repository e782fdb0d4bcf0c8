#include "cli/pending_file.h"

#include <stdexcept>

namespace pairstat {

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {
  if (const int error = platform::CreateFileBeside(path_, file_, name_); error != 0) {
    file_ = platform::kNoFile;
    throw std::runtime_error(Failure(error));
  }
}

PendingFile::~PendingFile() {
  Close();
  if (!inPlace_) platform::RemoveFile(name_);
}

int PendingFile::Close() {
  if (file_ == platform::kNoFile) return 0;
  const int error = platform::CloseWrittenFile(file_);
  file_ = platform::kNoFile;
  return error;
}

int PendingFile::PutInPlace() {
  int error = Close();
  if (error == 0) error = platform::MoveFileOver(name_, path_);
  inPlace_ = error == 0;
  return error;
}

std::string PendingFile::Failure(int error) const { return "cannot write " + path_ + ": " + platform::ErrorText(error); }

}  // namespace pairstat
