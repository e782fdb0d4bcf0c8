/*
 * Gives out names one at a time, by index from a list it only refers to, or by cutting a stream's
 * buffered blocks at zero bytes.
 */
#include "cli/table_names.h"

#include <algorithm>
#include <stdexcept>

namespace pairstat {

bool ArgumentNames::Next(std::string& name) {
  if (next_ == names_.size()) return false;
  name = names_[next_++];
  return true;
}

StreamNames::StreamNames(platform::FileHandle file, std::string source)
    : reader_(file), source_(std::move(source)), buffer_(platform::kBufferSize) {}

void StreamNames::Stop() { reader_.Stop(); }

bool StreamNames::Fill() {
  // The end is remembered, so later calls return without reading the stream again.
  if (ended_) return false;
  int error = 0;
  const std::ptrdiff_t count = reader_.Read(buffer_.data(), buffer_.size(), error);
  if (count < 0) throw std::runtime_error("cannot read the names in " + source_ + ": " + platform::ErrorText(error));
  if (count == 0) {
    ended_ = true;
    return false;
  }
  // Next calls this only once position_ has reached end_, so no unread byte is overwritten.
  position_ = 0;
  end_ = static_cast<std::size_t>(count);
  return true;
}

bool StreamNames::Next(std::string& name) {
  name.clear();
  while (position_ < end_ || Fill()) {
    const char* const begin = buffer_.data() + position_;
    const char* const limit = buffer_.data() + end_;
    const char* const stop = std::find(begin, limit, '\0');
    // A name may span blocks: "ab" ending one and "c" plus a zero starting the next give "abc".
    name.append(begin, stop);
    position_ = static_cast<std::size_t>(stop - buffer_.data());
    if (stop != limit) {
      // Steps over the zero; two zeros in a row thus give an empty name.
      ++position_;
      return true;
    }
  }
  // The last name may lack its zero; after Stop no name is half given.
  return !reader_.stopped() && !name.empty();
}

}  // namespace pairstat
