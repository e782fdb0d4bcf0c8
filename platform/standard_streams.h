#pragma once
// Standard output and error as byte streams: no conversion of line ends.
// On a Windows console the UTF-8 text is shown as the characters it
// encodes; to a file or a pipe the bytes go as they are.

#include <string_view>

namespace pairstat::platform {

enum class StandardStream { Output, Error };

// Makes the three standard streams open, on the null device where one was
// closed, so that no file the program opens takes their place. Returns 0,
// or where standard output was closed the error that tells that nothing
// written there can arrive.
int ReserveStandardStreams();

// Writes every byte; returns 0 or the system's error.
int WriteAll(StandardStream stream, std::string_view bytes);

// Whether the stream is a terminal (a console) that a person reads.
bool IsTerminal(StandardStream stream);

// While one lives, what the C library writes to its stderr (a library's
// own messages) goes to the null device; the program's own words still go
// to standard error through WriteAll. For one thread's short call, while
// no other thread writes to standard error.
class SilencedStandardError {
 public:
  SilencedStandardError();
  ~SilencedStandardError();
  SilencedStandardError(const SilencedStandardError&) = delete;
  SilencedStandardError& operator=(const SilencedStandardError&) = delete;

 private:
  int saved_;  // the descriptor that standard error was, or -1
};

}  // namespace pairstat::platform
