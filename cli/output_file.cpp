#include "cli/output_file.h"

#include "platform/file.h"

namespace pairstat {

OutputFile::OutputFile(platform::StandardStream stream, int error) : stream_(stream), error_(error) {}

OutputFile::OutputFile(platform::FileHandle file) : file_(file) {}

void OutputFile::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > platform::kBufferSize) {
    WriteOut(buffer_);
    buffer_.clear();
    if (bytes.size() > platform::kBufferSize) return WriteOut(bytes);
  }
  buffer_.append(bytes);
}

int OutputFile::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
  return error_;
}

void OutputFile::WriteOut(std::string_view bytes) {
  // After a failure the rest is lost as well; the first error tells why.
  if (error_ == 0 && !bytes.empty())
    error_ = file_ == platform::kNoFile ? platform::WriteAll(stream_, bytes) : platform::WriteToFile(file_, bytes);
}

}  // namespace pairstat
