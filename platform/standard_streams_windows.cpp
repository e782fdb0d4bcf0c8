#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/utf16_windows.h"

namespace pairstat::platform {

namespace {

constexpr DWORD kLargestWrite = 1u << 30;

HANDLE Handle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

int WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > kLargestWrite ? kLargestWrite : static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return static_cast<int>(GetLastError());
    bytes.remove_prefix(written);
  }
  return 0;
}

// The bytes of the UTF-8 character that the end of bytes cuts, if any.
std::size_t CutCharacter(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// A console shows UTF-16. A character cut by the end of one write waits
// for the rest in the next; the streams are written from one thread.
int WriteToConsole(HANDLE console, StandardStream stream, std::string_view bytes) {
  static std::string pending[2];
  std::string& carried = pending[stream == StandardStream::Output ? 0 : 1];
  std::string text = carried + std::string(bytes);
  const std::size_t cut = CutCharacter(text);
  carried = text.substr(text.size() - cut);
  text.resize(text.size() - cut);
  std::wstring wide;
  // Bytes that are not UTF-8 are shown as U+FFFD rather than dropped.
  if (!Utf16FromUtf8(text, wide) && !text.empty() && text.size() <= INT_MAX) {
    const int size = static_cast<int>(text.size());
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  }
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    DWORD written = 0;
    const DWORD chunk = rest.size() > 8192 ? 8192 : static_cast<DWORD>(rest.size());
    if (!WriteConsoleW(console, rest.data(), chunk, &written, nullptr) || written == 0)
      return static_cast<int>(GetLastError());
    rest.remove_prefix(written);
  }
  return 0;
}

}  // namespace

int ReserveStandardStreams() {
  // A stream that the parent did not give is no handle, and no handle the
  // program opens can take its place.
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output == nullptr || output == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : 0;
}

int WriteAll(StandardStream stream, std::string_view bytes) {
  const HANDLE handle = Handle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  return IsConsole(handle) ? WriteToConsole(handle, stream, bytes) : WriteBytes(handle, bytes);
}

bool IsTerminal(StandardStream stream) { return IsConsole(Handle(stream)); }

// The C run-time library's descriptor 2, which its stderr writes to.
SilencedStandardError::SilencedStandardError() : saved_(_dup(2)) {
  std::fflush(stderr);
  const int null = _open("NUL", _O_WRONLY);
  if (saved_ >= 0 && null >= 0) _dup2(null, 2);
  if (null >= 0) _close(null);
}

SilencedStandardError::~SilencedStandardError() {
  std::fflush(stderr);
  if (saved_ < 0) return;
  _dup2(saved_, 2);
  _close(saved_);
}

}  // namespace pairstat::platform
