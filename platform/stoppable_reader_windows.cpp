#include "platform/stoppable_reader.h"

#include <windows.h>

#include <system_error>

namespace pairstat::platform {

namespace {

constexpr DWORD kPipePollMilliseconds = 10;

}  // namespace

// Stop sets an event that every wait of Read includes.
struct StoppableReader::Waker {
  HANDLE event = nullptr;
};

StoppableReader::StoppableReader(FileHandle file) : file_(file), waker_(std::make_unique<Waker>()) {
  waker_->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (waker_->event == nullptr)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateEvent");
}

StoppableReader::~StoppableReader() { CloseHandle(waker_->event); }

void StoppableReader::Stop() { SetEvent(waker_->event); }

bool StoppableReader::stopped() const { return WaitForSingleObject(waker_->event, 0) == WAIT_OBJECT_0; }

std::ptrdiff_t StoppableReader::Read(char* buffer, std::size_t size, int& error) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file_);
  DWORD most = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  const DWORD type = GetFileType(handle);
  while (!stopped()) {
    if (type == FILE_TYPE_PIPE) {
      // An anonymous pipe cannot be waited on: it is looked at until bytes
      // come, its writer leaves or Stop is called. Where it cannot be
      // looked at (Wine's pipes from the host), the read waits for bytes.
      DWORD available = 0;
      if (PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) {
        if (available == 0) {
          WaitForSingleObject(waker_->event, kPipePollMilliseconds);
          continue;
        }
        if (available < most) most = available;
      } else if (GetLastError() == ERROR_BROKEN_PIPE) {
        return 0;
      }
    } else if (type == FILE_TYPE_CHAR) {
      // A console is signalled when input waits.
      const HANDLE waits[2] = {handle, waker_->event};
      const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
      if (woken == WAIT_FAILED) {
        error = static_cast<int>(GetLastError());
        return -1;
      }
      if (woken != WAIT_OBJECT_0) continue;
    }
    DWORD count = 0;
    if (::ReadFile(handle, buffer, most, &count, nullptr))
      return static_cast<std::ptrdiff_t>(count);
    const DWORD code = GetLastError();
    if (code == ERROR_BROKEN_PIPE) return 0;
    error = static_cast<int>(code);
    return -1;
  }
  return 0;
}

}  // namespace pairstat::platform
