// pairstat-report: the load command's report on standard output, for
// checking sample files in scripts.

#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "analysis/decimal_mark.h"
#include "analysis/failures.h"
#include "analysis/line_sink.h"
#include "analysis/load_command.h"
#include "chart/chart_model.h"
#include "cli/chart_picture.h"
#include "chart/plot_command.h"

namespace {

constexpr const char* kUsage =
    "usage: pairstat-report [--decimal-mark C] [--plot PICTURE [--size WxH]] [FILE]\n"
    "       pairstat-report --help | --version\n";

constexpr const char* kHelp =
    "Reads 50 pairs (x, y) from FILE (default: data.txt in the current\n"
    "directory) and prints the report the pairstat window shows: the pairs,\n"
    "the means, the correlation coefficient and the regression line.\n"
    "\n"
    "  --decimal-mark C  the one-character decimal mark for reading and\n"
    "                    writing numbers (default: the locale's)\n"
    "  --plot PICTURE    also draw the chart after the load and one press of\n"
    "                    the plot button into PICTURE, a .png or .svg file\n"
    "  --size WxH        the picture's size in pixels (default: 417x457)\n"
    "  --help            this text\n"
    "  --version         the program's version\n"
    "\n"
    "Exit status: 0 for a complete report; 1 when the file cannot be read or\n"
    "analysed (the lines so far are printed, the reason goes to standard\n"
    "error); 2 for bad usage.\n";

class StandardOutputSink : public pairstat::LineSink {
 public:
  void Add(std::string_view line) override { std::cout << line << '\n'; }
};

int UsageError(const std::string& reason) {
  std::cerr << "pairstat-report: " << reason << '\n' << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  pairstat::ProgramState state;
  state.DecimalMark = pairstat::DecimalMarkFromLocale();
  std::string fileName = pairstat::SampleFileName;
  bool fileGiven = false;
  std::string picture;
  pairstat::PictureFormat pictureFormat = pairstat::PictureFormat::Png;
  int width = 417, height = 457;

  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::cout << kUsage << '\n' << kHelp;
      return 0;
    }
    if (argument == "--version") {
      std::cout << "pairstat-report " PAIRSTAT_VERSION "\n";
      return 0;
    }
    if (argument == "--decimal-mark") {
      if (i + 1 == argc) return UsageError("--decimal-mark needs a character");
      const std::string_view mark = argv[++i];
      if (mark.size() != 1) return UsageError("the decimal mark must be one byte");
      state.DecimalMark = mark[0];
    } else if (argument == "--plot") {
      if (i + 1 == argc) return UsageError("--plot needs a file name");
      picture = argv[++i];
      if (!pairstat::PictureFormatOf(picture, pictureFormat)) return UsageError("the picture must be a .png or .svg file");
    } else if (argument == "--size") {
      char x = 0;
      char rest = 0;
      if (i + 1 == argc || std::sscanf(argv[++i], "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
          width < 50 || height < 50 || width > 10000 || height > 10000)
        return UsageError("--size takes WxH, each from 50 to 10000");
    } else if (argument.size() > 1 && argument[0] == '-') {
      return UsageError("unknown option " + std::string(argument));
    } else if (fileGiven) {
      return UsageError("only one FILE");
    } else {
      fileName = argument;
      fileGiven = true;
    }
  }

  StandardOutputSink report;
  pairstat::chart::ChartModel chart;
  chart.Labels = {state.DecimalMark, pairstat::ThousandsSeparatorFromLocale()};
  try {
    pairstat::RunLoadCommand(state, report, fileName);
    if (!picture.empty()) pairstat::chart::RunPlotCommand(state, chart.Series1, chart.Series2);
  } catch (const pairstat::Failure& failure) {
    std::cout.flush();
    std::cerr << pairstat::WithFinalFullStop(failure.what()) << '\n';
    return 1;
  }
  if (!picture.empty() && !pairstat::WriteChartPicture(chart, picture, pictureFormat, width, height)) {
    std::cerr << "pairstat-report: cannot write " << picture << '\n';
    return 1;
  }
  return 0;
}
