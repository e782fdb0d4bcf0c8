#pragma once
// pairstat-report's command line: the options, their checks, the usage and
// the help text.

#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/data_file.h"
#include "cli/picture_format.h"
#include "platform/number_marks.h"

namespace pairstat {

struct Options {
  // The mark numbers are read and written with, and the thousands
  // separator of the picture's labels, which differs from it.
  char decimalMark = '.';
  std::string thousandsSeparator = ",";
  LineEnds lineEnds = LineEnds::CrLfOrCr;
  std::vector<std::string> fileNames;  // the report's one FILE, or the table's
  std::string picture;                 // empty: no picture
  PictureFormat pictureFormat = PictureFormat::Png;
  int width = 417, height = 457;
  bool table = false;
  bool namesFileGiven = false;
  std::string namesFile;  // --files0-from: "-" for standard input
  int jobs = 0;           // 0: one for each processor the process may use
  std::string output;     // the table's file (.xlsx: a workbook); empty: standard output
  bool help = false, version = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

extern const char* const kUsage;
extern const char* const kHelp;

// The options of the command line (its first word the program's name).
// The number marks are the user's unless --decimal-mark gives one; then the
// thousands separator is the user's where it differs from that mark, else
// the user's decimal mark, as a locale pairs the two. Throws UsageError
// for anything the tool cannot do as asked.
Options ParseArguments(const std::vector<std::string>& arguments, const platform::NumberMarks& userMarks);

}  // namespace pairstat
