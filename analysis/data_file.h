#pragma once
// A text file read line by line, byte for byte, through a buffer of its own.
//
// Lines end at CR LF or at a CR alone, and an LF without a CR is an
// ordinary byte; or, by choice, at an LF alone too. A byte 26 ends the
// file. Past the end every line reads empty.
// While open the file shares reading alone: no other process may write it,
// and opening fails with code 32 while another one does.

#include <string>
#include <vector>

#include "platform/file.h"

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
  // Closes the file, if it is open, and tells nothing of an error: for a
  // command that has failed already, so that the file is not held until
  // the next Bind.
  void Release();

  bool IsOpen() const { return file_ != platform::kNoFile; }

  // The lines begun since the file was bound: the number of the line read
  // last, or being read when ReadLine failed.
  int LinesRead() const { return linesRead_; }
  // Whether a line read so far held an LF alone while only CR LF and CR
  // end lines (a file written with LF line ends).
  bool MetLoneLineFeed() const { return metLoneLineFeed_; }

  // Holds at most about bound bytes of a line (0: the whole line, as
  // before): a longer line is squeezed (SqueezeNumberText) and then cut
  // to bound bytes. Its conversion gives what the whole line gives, for
  // bound >= kLongestNumberText; only the text is shorter. For a reader of
  // many files, so that a huge line costs no more memory than a short one.
  void HoldAtMost(std::size_t bound) { bound_ = bound; }

 private:
  // Makes the buffer hold unread bytes; false at the end of the file or
  // after a read error, which is kept in readError_.
  bool FillBuffer();

  std::string name_;
  LineEnds lineEnds_ = LineEnds::CrLfOrCr;
  platform::FileHandle file_ = platform::kNoFile;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;   // end of file or byte 26 met: nothing more is read
  int readError_ = 0;
  int linesRead_ = 0;
  bool metLoneLineFeed_ = false;
  std::size_t bound_ = 0;
};

}  // namespace pairstat
