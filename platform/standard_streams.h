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

}  // namespace pairstat::platform
