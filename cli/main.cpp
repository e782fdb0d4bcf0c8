// pairstat-report: the load command's report on standard output, for
// checking sample files in scripts.

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "analysis/decimal_mark.h"
#include "analysis/failures.h"
#include "analysis/line_sink.h"
#include "analysis/load_command.h"
#include "chart/chart_model.h"
#include "chart/plot_command.h"
#include "cli/picture_module.h"
#include "cli/output_file.h"

namespace {

constexpr const char* kUsage =
    "usage: pairstat-report [--decimal-mark C] [--plot PICTURE [--size WxH]] [--] [FILE]\n"
    "       pairstat-report --help | --version\n";

constexpr const char* kHelp =
    "Reads 50 pairs (x, y) from FILE (default: data.txt in the current\n"
    "directory) and prints the report the pairstat window shows: the pairs,\n"
    "the means, the correlation coefficient and the regression line.\n"
    "\n"
    "  --decimal-mark C  the one-character decimal mark for reading and\n"
    "                    writing numbers (default: the locale's); a printable\n"
    "                    ASCII character other than a digit, a sign, E and e\n"
    "  --plot PICTURE    also draw the chart after the load and one press of\n"
    "                    the plot button into PICTURE, a .png or .svg file\n"
    "  --size WxH        the picture's size in pixels, each side from 50 to\n"
    "                    10000 (default: 417x457)\n"
    "  --                ends the options: FILE may then begin with -\n"
    "  --help            this text\n"
    "  --version         the program's version\n"
    "\n"
    "Exit status: 0 for a complete report; 1 when the file cannot be read or\n"
    "analysed (the lines so far are printed, the reason goes to standard\n"
    "error), or when the report or the picture cannot be written or memory\n"
    "runs out; 2 for bad usage.\n";

constexpr int kSmallestSide = 50;
constexpr int kLargestSide = 10000;

class ReportSink : public pairstat::LineSink {
 public:
  explicit ReportSink(pairstat::OutputFile& output) : output_(output) {}
  void Add(std::string_view line) override {
    output_.Write(line);
    output_.Write("\n");
  }

 private:
  pairstat::OutputFile& output_;
};

struct Options {
  char decimalMark = '.';
  std::string fileName = pairstat::SampleFileName;
  std::string picture;  // empty: no picture
  pairstat::PictureFormat pictureFormat = pairstat::PictureFormat::Png;
  int width = 417, height = 457;
  bool help = false, version = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decimal mark the numbers can be read and written with: one printable
// ASCII character that cannot be part of a number in another role.
bool IsUsableDecimalMark(std::string_view mark) {
  if (mark.size() != 1) return false;
  const char c = mark[0];
  return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && std::strchr("+-Ee", c) == nullptr;
}

// One side of --size: decimal digits only, within the sides allowed.
bool ParseSide(std::string_view text, int& side) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size() && side >= kSmallestSide && side <= kLargestSide;
}

void ParseSize(std::string_view text, Options& options) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos || !ParseSide(text.substr(0, x), options.width) ||
      !ParseSide(text.substr(x + 1), options.height))
    throw UsageError("--size takes WxH, each from 50 to 10000");
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  options.decimalMark = pairstat::DecimalMarkFromLocale();
  bool fileGiven = false;
  bool optionsEnded = false;
  const auto value = [&](int& i, const char* missing) -> std::string_view {
    if (i + 1 == argc) throw UsageError(missing);
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument == "--help") {
      options.help = true;
      return options;
    } else if (!optionsEnded && argument == "--version") {
      options.version = true;
      return options;
    } else if (!optionsEnded && argument == "--decimal-mark") {
      const std::string_view mark = value(i, "--decimal-mark needs a character");
      if (!IsUsableDecimalMark(mark))
        throw UsageError("the decimal mark must be one printable ASCII character, not a digit, a sign, E or e");
      options.decimalMark = mark[0];
    } else if (!optionsEnded && argument == "--plot") {
      if (!PAIRSTAT_PICTURES)
        throw UsageError("--plot is not available: this pairstat-report was built without pictures");
      options.picture = value(i, "--plot needs a file name");
      if (!pairstat::PictureFormatOf(options.picture, options.pictureFormat))
        throw UsageError("the picture must be a .png or .svg file");
    } else if (!optionsEnded && argument == "--size") {
      ParseSize(value(i, "--size needs WxH"), options);
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      throw UsageError("unknown option " + std::string(argument));
    } else if (fileGiven) {
      throw UsageError("only one FILE");
    } else {
      options.fileName = argument;
      fileGiven = true;
    }
  }
  return options;
}

// The report, and the picture when one is asked for. Returns the exit status.
int Run(const Options& options, pairstat::OutputFile& standardOutput) {
  pairstat::ProgramState state;
  state.DecimalMark = options.decimalMark;
  ReportSink report(standardOutput);
  pairstat::chart::ChartModel chart;
  chart.Labels = {state.DecimalMark, pairstat::ThousandsSeparatorFromLocale()};
  try {
    pairstat::RunLoadCommand(state, report, options.fileName);
    if (!options.picture.empty()) pairstat::chart::RunPlotCommand(state, chart.Series1, chart.Series2);
  } catch (const pairstat::Failure& failure) {
    standardOutput.Flush();
    std::cerr << pairstat::WithFinalFullStop(failure.what()) << '\n';
    return 1;
  }
  if (options.picture.empty()) return 0;
  // The report is out before the picture is drawn, whatever becomes of it.
  standardOutput.Flush();
  const std::string picture =
      pairstat::DrawChartPictureInModule(chart, options.pictureFormat, options.width, options.height);
  if (const int error = pairstat::WriteWholeFile(options.picture, picture); error != 0) {
    standardOutput.Flush();
    std::cerr << "pairstat-report: cannot write " << options.picture << ": " << std::strerror(error) << '\n';
    return 1;
  }
  return 0;
}

int RunTool(int argc, char** argv, pairstat::OutputFile& standardOutput) {
  Options options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "pairstat-report: " << error.what() << '\n' << kUsage;
    return 2;
  }
  if (options.help) {
    standardOutput.Write(kUsage);
    standardOutput.Write("\n");
    standardOutput.Write(kHelp);
    return 0;
  }
  if (options.version) {
    standardOutput.Write("pairstat-report " PAIRSTAT_VERSION "\n");
    return 0;
  }
  return Run(options, standardOutput);
}

}  // namespace

int main(int argc, char** argv) {
  const bool outputClosed = pairstat::ReserveStandardDescriptors();
  std::setlocale(LC_ALL, "");
  pairstat::OutputFile standardOutput(1, outputClosed ? EBADF : 0);
  int status = 1;
  // Every failure ends here with a message, never in an abort.
  try {
    status = RunTool(argc, argv, standardOutput);
  } catch (const std::bad_alloc&) {
    standardOutput.Flush();
    std::cerr << "pairstat-report: out of memory\n";
    return 1;
  } catch (const std::exception& failure) {
    standardOutput.Flush();
    std::cerr << "pairstat-report: " << failure.what() << '\n';
    return 1;
  } catch (...) {
    standardOutput.Flush();
    std::cerr << "pairstat-report: unexpected failure\n";
    return 1;
  }
  if (const int error = standardOutput.Flush(); error != 0) {
    std::cerr << "pairstat-report: cannot write the report: " << std::strerror(error) << '\n';
    return 1;
  }
  return status;
}
