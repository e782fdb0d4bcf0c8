#pragma once
// pairstat-report's command line: the options, their checks, the usage and
// the help text.

#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/data_file.h"
#include "cli/picture_format.h"

namespace pairstat {

struct Options {
  char decimalMark = '.';
  LineEnds lineEnds = LineEnds::CrLfOrCr;
  std::vector<std::string> fileNames;  // the report's one FILE, or the table's
  std::string picture;                 // empty: no picture
  PictureFormat pictureFormat = PictureFormat::Png;
  int width = 417, height = 457;
  bool table = false;
  bool namesFileGiven = false;
  std::string namesFile;  // --files0-from: "-" for standard input
  int jobs = 0;           // 0: one for each processor the process may use
  bool help = false, version = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

extern const char* const kUsage;
extern const char* const kHelp;

// The options of argv; the decimal mark defaults to the locale's. Throws
// UsageError for anything the tool cannot do as asked.
Options ParseArguments(int argc, char** argv);

}  // namespace pairstat
