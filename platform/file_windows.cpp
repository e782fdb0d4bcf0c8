/*
 * Serves the interface with Win32 calls on HANDLEs, cast to and from FileHandle. Names are turned
 * into UTF-16 before the system sees them, and one that is not UTF-8 ends there, as
 * ERROR_INVALID_NAME, false, an empty string or no action. Failures are the system's own codes,
 * with no mapping. The opening calls share Create and differ in access, sharing and disposition,
 * which decide who else may use the file meanwhile and what happens to an old one.
 */
#include "platform/file.h"

#include <windows.h>

#include <climits>
#include <string>

#include "platform/utf16_windows.h"

namespace pairstat::platform {

namespace {

HANDLE Handle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
// INVALID_HANDLE_VALUE is -1 as an integer, the same value as kNoFile.
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// CreateFileW on the UTF-16 form of name; the system's error, or
// ERROR_INVALID_NAME for a name that is not UTF-8.
int Create(const std::string& name, DWORD access, DWORD share, DWORD disposition, HANDLE& handle) {
  std::wstring wide;
  if (!Utf16FromUtf8(name, wide)) return ERROR_INVALID_NAME;
  handle = CreateFileW(wide.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0;
}

}  // namespace

int OpenSampleFile(const std::string& name, FileHandle& file) {
  // The system refuses a folder (5) and a file that another process holds
  // for writing (32) itself.
  HANDLE handle;
  // FILE_SHARE_READ alone makes the opening fail while another process has the file open for
  // writing, and keeps new writers out until the handle is closed.
  if (const int error = Create(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, handle); error != 0)
    return error;
  // A device (CON, NUL, COM1) or a pipe could keep a read waiting.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return kAccessDenied;
  }
  file = FromHandle(handle);
  return 0;
}

int OpenStream(const std::string& name, FileHandle& file) {
  HANDLE handle;
  // Write sharing is allowed here, unlike for a sample file, so a list that another program still
  // holds open for writing can be read.
  const int error = Create(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, handle);
  if (error == 0) file = FromHandle(handle);
  return error;
}

FileHandle StandardInput() { return FromHandle(GetStdHandle(STD_INPUT_HANDLE)); }

std::ptrdiff_t ReadFile(FileHandle file, char* buffer, std::size_t size, int& error) {
  DWORD count = 0;
  // The system call counts in a DWORD, so a larger request is cut to MAXDWORD and simply comes
  // back with a smaller count.
  const DWORD most = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  // The leading :: picks the system's function; without it the name would mean this one. Success
  // with a count of 0 is the end of the file.
  if (::ReadFile(Handle(file), buffer, most, &count, nullptr)) return static_cast<std::ptrdiff_t>(count);
  const DWORD code = GetLastError();
  // The writer of a pipe has gone: the end of the stream.
  if (code == ERROR_BROKEN_PIPE) return 0;
  error = static_cast<int>(code);
  return -1;
}

int CloseFile(FileHandle file) { return CloseHandle(Handle(file)) ? 0 : static_cast<int>(GetLastError()); }

int WriteWholeFile(const std::string& path, std::string_view bytes) {
  HANDLE handle;
  if (const int error = Create(path, GENERIC_WRITE, 0, CREATE_ALWAYS, handle); error != 0) return error;
  int error = 0;
  while (!bytes.empty() && error == 0) {
    DWORD written = 0;
    // WriteFile takes a DWORD count, so long data goes out in pieces of at most 1 GiB: 2.5 GiB as
    // 1, 1 and 0.5.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr))
      error = static_cast<int>(GetLastError());
    else
      bytes.remove_prefix(written);
  }
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK;
  // An earlier write error is kept, since it tells more than the close that follows it.
  if (!CloseHandle(handle) && error == 0) error = static_cast<int>(GetLastError());
  // The removal has to follow the close: the handle was opened with no sharing, and DeleteFileW
  // would fail while it is open.
  if (error != 0 && regular) {
    std::wstring wide;
    if (Utf16FromUtf8(path, wide)) DeleteFileW(wide.c_str());
  }
  return error;
}

int CreateFileBeside(const std::string& path, FileHandle& file, std::string& name) {
  for (int attempt = 0;; ++attempt) {
    name = path + ".~" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".part";
    HANDLE handle;
    // CREATE_NEW fails on an existing name in the same step that would create it, so two processes
    // cannot both get one file.
    const int error = Create(name, GENERIC_WRITE, 0, CREATE_NEW, handle);
    if (error == 0) {
      file = FromHandle(handle);
      return 0;
    }
    // Only a taken name is worth another number; after attempts 0 to 99 the last error is
    // returned.
    if (error != ERROR_FILE_EXISTS || attempt == 99) return error;
  }
}

int WriteToFile(FileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    if (!WriteFile(Handle(file), bytes.data(), chunk, &written, nullptr)) return static_cast<int>(GetLastError());
    bytes.remove_prefix(written);
  }
  return 0;
}

int CloseWrittenFile(FileHandle file) { return CloseFile(file); }

int MoveFileOver(const std::string& from, const std::string& to) {
  std::wstring wideFrom, wideTo;
  if (!Utf16FromUtf8(from, wideFrom) || !Utf16FromUtf8(to, wideTo)) return ERROR_INVALID_NAME;
  // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of turning into a
  // copy.
  return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0
                                                                                  : static_cast<int>(GetLastError());
}

void RemoveFile(const std::string& name) {
  std::wstring wide;
  if (Utf16FromUtf8(name, wide)) DeleteFileW(wide.c_str());
}

bool IsOtherThanRegularFile(const std::string& name) {
  std::wstring wide;
  if (!Utf16FromUtf8(name, wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // Folders are told by their attributes because CreateFileW cannot open one without
  // FILE_FLAG_BACKUP_SEMANTICS.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
  // A device (CON, NUL) or a pipe: opened without access, which waits on
  // neither.
  const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool other = GetFileType(handle) != FILE_TYPE_DISK;
  CloseHandle(handle);
  return other;
}

namespace {

// wide in the ANSI code page, or empty when a character has no place there.
std::string InAnsiCodePage(const std::wstring& wide) {
  // WideCharToMultiByte treats a size of 0 as an error, so the empty text is answered first.
  if (wide.empty()) return {};
  BOOL lost = FALSE;
  const int size = static_cast<int>(wide.size());
  // This first call only measures. WC_NO_BEST_FIT_CHARS stops the system from putting a similar
  // letter in place of a missing one, which would name a different file; such a character sets
  // lost instead.
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lost);
  if (length <= 0 || lost) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, narrow.data(), length, nullptr, &lost);
  return lost ? std::string() : narrow;
}

}  // namespace

std::string NarrowFileName(const std::string& name) {
  std::wstring wide;
  if (!Utf16FromUtf8(name, wide)) return {};
  if (std::string narrow = InAnsiCodePage(wide); !narrow.empty()) return narrow;
  // Called without a buffer, this gives the length with the closing null. It fails for a name that
  // does not exist, as only existing files have a short name.
  const DWORD length = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (length == 0) return {};
  std::wstring shortName(length, L'\0');
  const DWORD written = GetShortPathNameW(wide.c_str(), shortName.data(), length);
  // On success the count leaves out the null: a name of 12 characters gives length 13 and written
  // 12. A count of length or more means that the name has grown between the two calls.
  if (written == 0 || written >= length) return {};
  shortName.resize(written);
  return InAnsiCodePage(shortName);
}

std::string ErrorText(int error) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // text, hence the cast of a pointer to a pointer. FORMAT_MESSAGE_IGNORE_INSERTS leaves marks
  // such as %1 as they are, for there are no arguments to fill them.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view words(text != nullptr ? text : L"", length);
  // The system's texts end with a full stop and CR LF.
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' ||
                            words.back() == L' '))
    words.remove_suffix(1);
  // A code without a system text leaves words empty and is told by number, as in "error 12345".
  // The message is a copy, so the buffer can be freed after it.
  std::string message = words.empty() ? "error " + std::to_string(error) : Utf8FromUtf16(words);
  LocalFree(text);
  return message;
}

}  // namespace pairstat::platform
