#include "analysis/data_file.h"

#include <cstring>

#include "analysis/failures.h"
#include "analysis/text_to_number.h"

namespace pairstat {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfFileMark = 26;

}  // namespace

DataFile::~DataFile() { Release(); }

void DataFile::Release() {
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
  file_ = platform::kNoFile;
}

void DataFile::Bind(std::string name, LineEnds lineEnds) {
  Release();
  name_ = std::move(name);
  lineEnds_ = lineEnds;
  position_ = end_ = 0;
  atEnd_ = false;
  readError_ = 0;
  linesRead_ = 0;
  metLoneLineFeed_ = false;
}

void DataFile::OpenForReading() {
  platform::FileHandle file;
  if (const int code = platform::OpenSampleFile(name_, file); code != 0) throw EInOutError(code);
  file_ = file;
  if (buffer_.empty()) buffer_.resize(platform::kBufferSize);
}

bool DataFile::FillBuffer() {
  if (position_ < end_) return true;
  if (atEnd_ || file_ == platform::kNoFile) return false;
  const std::ptrdiff_t count = platform::ReadFile(file_, buffer_.data(), buffer_.size(), readError_);
  if (count <= 0) {
    atEnd_ = true;
    return false;
  }
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  return true;
}

void DataFile::ReadLine(std::string& line) {
  // A huge line read before gives its memory back with the next line.
  if (line.capacity() > platform::kBufferSize) std::string().swap(line);
  line.clear();
  ++linesRead_;
  bool cut = false;  // a held line that reached the bound keeps no more
  // With LF alone as a line end too, an LF is looked for where else a CR is.
  const char otherEnd = lineEnds_ == LineEnds::CrLfCrOrLf ? kLineFeed : kCarriageReturn;
  while (FillBuffer()) {
    const char* begin = buffer_.data() + position_;
    const char* stop = begin;
    const char* const limit = buffer_.data() + end_;
    while (stop < limit && *stop != kCarriageReturn && *stop != otherEnd && *stop != kEndOfFileMark) ++stop;
    if (otherEnd == kCarriageReturn && !metLoneLineFeed_)
      metLoneLineFeed_ = std::memchr(begin, kLineFeed, static_cast<std::size_t>(stop - begin)) != nullptr;
    if (!cut) {
      line.append(begin, stop);
      if (bound_ != 0 && line.size() > bound_) {
        SqueezeNumberText(line);
        if (line.size() > bound_) {
          line.resize(bound_);
          cut = true;
        }
      }
    }
    position_ += static_cast<std::size_t>(stop - begin);
    if (stop == limit) continue;

    if (*stop == kEndOfFileMark) {
      atEnd_ = true;
      position_ = end_;
    } else if (*stop == kLineFeed) {
      ++position_;
    } else {
      ++position_;  // the CR
      if (FillBuffer() && buffer_[position_] == kLineFeed) ++position_;
    }
    break;
  }
  if (readError_ != 0) {
    const int error = readError_;
    readError_ = 0;
    throw EInOutError(error);
  }
}

void DataFile::Close() {
  const platform::FileHandle file = file_;
  file_ = platform::kNoFile;
  if (file == platform::kNoFile) return;
  if (const int code = platform::CloseFile(file); code != 0) throw EInOutError(code);
}

}  // namespace pairstat
