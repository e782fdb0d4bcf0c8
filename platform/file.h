#pragma once
// Files by name, as the system gives them: opening a sample file or a list
// of names for reading, reading, closing, and writing a whole file. Names
// are UTF-8 (on POSIX: bytes, taken as they are). Every failure is a code:
// for a sample file the failure table's code (analysis/failures.h), which
// on Windows is the system's own error code and on POSIX errno mapped onto
// the same codes; for the rest the system's error, told by ErrorText.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pairstat::platform {

// A descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// The size of the buffers that files and streams are read and written
// through.
inline constexpr std::size_t kBufferSize = 64 * 1024;

// The failure table's codes that opening a sample file gives itself.
inline constexpr int kAccessDenied = 5;
inline constexpr int kSharingViolation = 32;

// Opens the existing regular file name for reading, sharing read access
// only: while it is open no other process may write it, and it is refused
// with kSharingViolation while another one does. A folder, a device or a
// pipe is refused at once with kAccessDenied, never waited on. Returns 0
// and sets file, or returns the failure table's code.
int OpenSampleFile(const std::string& name, FileHandle& file);

// Opens name for reading as a stream (a pipe too). Returns 0 and sets
// file, or the system's error.
int OpenStream(const std::string& name, FileHandle& file);

// The process's standard input, which no one closes.
FileHandle StandardInput();

// Reads at most size bytes into buffer. Returns their count, 0 at the end,
// or -1 with error set (for a sample file, the failure table's code).
std::ptrdiff_t ReadFile(FileHandle file, char* buffer, std::size_t size, int& error);

// Closes file; returns 0 or the failure table's code.
int CloseFile(FileHandle file);

// Writes bytes to a new file (or over an old one) at path; returns 0 or
// the system's error. A regular file that could not be written whole is
// removed; a device (/dev/full, NUL) stays.
int WriteWholeFile(const std::string& path, std::string_view bytes);

// A new empty file beside path, in its folder, under a name that no file
// had ("PATH.~N.part"): the place to write what goes to path in the end.
// Returns 0 and sets file and name, or the system's error.
int CreateFileBeside(const std::string& path, FileHandle& file, std::string& name);

// Writes every byte to a file opened for writing; returns 0 or the
// system's error.
int WriteToFile(FileHandle file, std::string_view bytes);

// Closes a file that was written; returns 0 or the system's error (some
// file systems tell a lack of room only here).
int CloseWrittenFile(FileHandle file);

// Puts the file from in the place of to, replacing an old one in one step;
// returns 0 or the system's error.
int MoveFileOver(const std::string& from, const std::string& to);

// Removes a file, as far as the system lets it.
void RemoveFile(const std::string& name);

// Whether name is there but no regular file: a folder, a device, a pipe.
bool IsOtherThanRegularFile(const std::string& name);

// name as the C library's narrow file calls (fopen) take it, for a library
// that opens files itself: on POSIX the name as it is; on Windows in the
// ANSI code page, or where that cannot hold the name, the short (8.3) name
// of the existing file or folder. Empty when neither can name it.
std::string NarrowFileName(const std::string& name);

// The system's words for one of its errors: "No such file or directory".
std::string ErrorText(int error);

}  // namespace pairstat::platform
