#include "cli/arguments.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "analysis/sample_reader.h"
#include "cli/table_pipeline.h"

namespace pairstat {

const char* const kUsage =
    "usage: pairstat-report [--decimal-mark C] [--accept-lf] [--plot PICTURE [--size WxH]] [--] [FILE]\n"
    "       pairstat-report --table [--decimal-mark C] [--accept-lf] [--jobs N] [-o OUT] [--] FILE...\n"
    "       pairstat-report --table [--decimal-mark C] [--accept-lf] [--jobs N] [-o OUT] --files0-from=F\n"
    "       pairstat-report --help | --version\n";

const char* const kHelp =
    "Reads 50 pairs (x, y) from FILE (default: data.txt in the current\n"
    "directory) and prints the report the pairstat window shows: the pairs,\n"
    "the means, the correlation coefficient and the regression line.\n"
    "\n"
    "  --decimal-mark C  the one-character decimal mark for reading and\n"
    "                    writing numbers (default: the locale's); a printable\n"
    "                    ASCII character other than a digit, a sign, E and e\n"
    "  --accept-lf       lines end at CR LF, CR or LF alone (default: at CR LF\n"
    "                    or CR, as the window reads them)\n"
    "  --plot PICTURE    also draw the chart after the load and one press of\n"
    "                    the plot button into PICTURE, a .png or .svg file\n"
    "  --size WxH        the picture's size in pixels, each side from 50 to\n"
    "                    10000 (default: 417x457)\n"
    "  --table           print a table of many files instead, one row each\n"
    "  --files0-from=F   the table's files: the names in F, each ended by a\n"
    "                    zero byte (F - is standard input); not with FILE\n"
    "  --jobs N          read and analyse N files at a time, 1 to 1024\n"
    "                    (default: one for each processor the tool may use)\n"
    "  -o, --output OUT  write the table to OUT instead of standard output:\n"
    "                    a workbook of typed cells when OUT ends in .xlsx,\n"
    "                    else the tab-separated text\n"
    "  --                ends the options: FILE may then begin with -\n"
    "  --help            this text\n"
    "  --version         the program's version\n"
    "\n"
    "The table has a header line and a row for each file, in the order given,\n"
    "with the fields separated by tabs:\n"
    "  file  mean x  mean y  Rxy  a1  a0  line  status\n"
    "The numbers are written as in the report; where the report stopped early\n"
    "the numbers it did not reach are empty. The line is the number of the\n"
    "line (1 to 102) where the report failed, empty when it did not fail at a\n"
    "line. The status is ok, or the reason the report gives, with its hint\n"
    "in parentheses, shortened to 200 characters around an ellipsis. In the\n"
    "file name and the status a tab is written \\t, a line feed \\n, a\n"
    "carriage return \\r, a backslash \\\\, and every byte of the control\n"
    "characters (U+0000 to U+001F, U+007F to U+009F), of U+FEFF and of the\n"
    "noncharacters (U+FDD0 to U+FDEF, U+xFFFE and U+xFFFF), and any byte that\n"
    "is not part of UTF-8, \\xHH (two hex digits). A text that would then\n"
    "begin with =, +, -, @ or \", after any apostrophes, gets one apostrophe\n"
    "more in front: to read the name back, drop that apostrophe first. The\n"
    "text is for scripts; for a spreadsheet write a workbook (-o OUT.xlsx),\n"
    "whose cells hold the numbers and the texts as they are.\n"
    "\n"
    "Exit status: 0 for a complete report; 1 when the file cannot be read or\n"
    "analysed (the lines so far are printed, the reason goes to standard\n"
    "error), or when the report or the picture cannot be written or memory\n"
    "runs out; 2 for bad usage. A table exits with 0 when every file gave a\n"
    "complete report and with 1 when any did not (every file still has its\n"
    "row).\n";

namespace {

constexpr int kSmallestSide = 50;
constexpr int kLargestSide = 10000;

// A decimal mark the numbers can be read and written with: one printable
// ASCII character that cannot be part of a number in another role.
bool IsUsableDecimalMark(std::string_view mark) {
  if (mark.size() != 1) return false;
  const char c = mark[0];
  return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && std::strchr("+-Ee", c) == nullptr;
}

// A whole number from smallest to largest in decimal digits alone.
bool ParseWholeNumber(std::string_view text, int smallest, int largest, int& number) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && number >= smallest && number <= largest;
}

void ParseSize(std::string_view text, Options& options) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos || !ParseWholeNumber(text.substr(0, x), kSmallestSide, kLargestSide, options.width) ||
      !ParseWholeNumber(text.substr(x + 1), kSmallestSide, kLargestSide, options.height))
    throw UsageError("--size takes WxH, each from 50 to 10000");
}

// What the options say together, checked once all are read.
void CheckCombination(const Options& options, bool jobsGiven, bool sizeGiven, bool outputGiven) {
  if (!options.table) {
    if (options.fileNames.size() > 1) throw UsageError("only one FILE");
    if (options.namesFileGiven || jobsGiven || outputGiven)
      throw UsageError("--files0-from, --jobs and --output go with --table");
    return;
  }
  if (!options.picture.empty()) throw UsageError("--plot draws the chart of one file, not of a table");
  if (sizeGiven) throw UsageError("--size is the picture's, and a table draws none");
  if (outputGiven && options.output.empty()) throw UsageError("--output needs a file name");
  if (options.namesFileGiven && !options.fileNames.empty())
    throw UsageError("FILE arguments cannot be given with --files0-from");
  if (!options.namesFileGiven && options.fileNames.empty())
    throw UsageError("--table needs FILE arguments or --files0-from");
}

}  // namespace

Options ParseArguments(const std::vector<std::string>& arguments, const platform::NumberMarks& userMarks) {
  Options options;
  options.decimalMark = userMarks.decimalMark;
  options.thousandsSeparator = userMarks.thousandsSeparator;
  const std::size_t count = arguments.size();
  bool optionsEnded = false, jobsGiven = false, sizeGiven = false, outputGiven = false;
  for (std::size_t i = 1; i < count; ++i) {
    std::string_view argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-' || argument == "--") {
      if (!optionsEnded && argument == "--")
        optionsEnded = true;
      else
        options.fileNames.emplace_back(argument);
      continue;
    }
    // An option's value follows it, as a word of its own or after "=".
    std::optional<std::string_view> attached;
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != argument.npos) {
      attached = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const auto value = [&](const char* missing) -> std::string_view {
      if (attached) return *attached;
      if (i + 1 == count) throw UsageError(missing);
      return arguments[++i];
    };
    const auto noValue = [&] {
      if (attached) throw UsageError(std::string(argument) + " takes no value");
    };
    if (argument == "--help") {
      noValue();
      options.help = true;
      return options;
    } else if (argument == "--version") {
      noValue();
      options.version = true;
      return options;
    } else if (argument == "--decimal-mark") {
      const std::string_view mark = value("--decimal-mark needs a character");
      if (!IsUsableDecimalMark(mark))
        throw UsageError("the decimal mark must be one printable ASCII character, not a digit, a sign, E or e");
      options.decimalMark = mark[0];
      const std::string_view userMark(&userMarks.decimalMark, 1);
      options.thousandsSeparator = userMarks.thousandsSeparator != mark ? userMarks.thousandsSeparator : userMark;
    } else if (argument == "--accept-lf") {
      noValue();
      options.lineEnds = LineEnds::CrLfCrOrLf;
    } else if (argument == "--plot") {
      options.picture = value("--plot needs a file name");
      if (!PictureFormatOf(options.picture, options.pictureFormat))
        throw UsageError("the picture must be a .png or .svg file");
    } else if (argument == "--size") {
      ParseSize(value("--size needs WxH"), options);
      sizeGiven = true;
    } else if (argument == "--output" || argument == "-o") {
      options.output = value("--output needs a file name");
      outputGiven = true;
    } else if (argument == "--table") {
      noValue();
      options.table = true;
    } else if (argument == "--files0-from") {
      options.namesFile = value("--files0-from needs a file name");
      options.namesFileGiven = true;
    } else if (argument == "--jobs") {
      if (!ParseWholeNumber(value("--jobs needs a number"), 1, kMostJobs, options.jobs))
        throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs));
      jobsGiven = true;
    } else {
      throw UsageError("unknown option " + std::string(argument));
    }
  }
  CheckCombination(options, jobsGiven, sizeGiven, outputGiven);
  if (!options.table && options.fileNames.empty()) options.fileNames.emplace_back(SampleFileName);
  return options;
}

}  // namespace pairstat
