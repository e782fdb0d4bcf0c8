#pragma once
// A text file read line by line, byte for byte, through a buffer of its own.
//
// Lines end at CR LF or at a CR alone, and an LF without a CR is an
// ordinary byte; or, by choice, at an LF alone too. A byte 26 ends the
// file. Past the end every line reads empty.
// While open the file holds a shared read lock, so no other process can take
// a write lock on it; opening fails with code 32 while one holds such a lock.

#include <string>
#include <vector>

namespace pairstat {

// Where lines end: at CR LF or a CR alone (the sample file's rule), or at an
// LF alone as well (files written by Linux editors).
enum class LineEnds { CrLfOrCr, CrLfCrOrLf };

class DataFile {
 public:
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile();

  // Binds the name afresh, closed and with an empty buffer, to be read with
  // the given line ends. A file left open by an earlier failure is released
  // here.
  void Bind(std::string name, LineEnds lineEnds = LineEnds::CrLfOrCr);
  // Opens the bound file for reading; throws EInOutError when refused.
  void OpenForReading();
  // Replaces line with the next line, without its line end; throws
  // EInOutError when reading fails.
  void ReadLine(std::string& line);
  // Throws EInOutError when the system reports an error on closing.
  void Close();

  bool IsOpen() const { return descriptor_ >= 0; }

 private:
  // Makes the buffer hold unread bytes; false at the end of the file or
  // after a read error, which is kept in readError_.
  bool FillBuffer();
  void Release();

  std::string name_;
  LineEnds lineEnds_ = LineEnds::CrLfOrCr;
  int descriptor_ = -1;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;   // end of file or byte 26 met: nothing more is read
  int readError_ = 0;
};

// The error code that the failure table knows for a Linux errno value:
// ENOENT 2; ENOTDIR, ENAMETOOLONG, ELOOP 3; EMFILE, ENFILE 4; EACCES, EPERM,
// EISDIR 5; EIO 30 (a read fault: its own number is the table's 5); any
// other errno as it is.
int IoErrorCode(int error);

}  // namespace pairstat
