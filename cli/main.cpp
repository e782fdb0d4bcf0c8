// pairstat-report: the load command's report on standard output, for
// checking sample files in scripts.

#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "decimal_mark.h"
#include "failures.h"
#include "line_sink.h"
#include "load_command.h"

namespace {

constexpr const char* kUsage = "usage: pairstat-report [--decimal-mark C] [FILE]\n";

constexpr const char* kHelp =
    "Reads 50 pairs (x, y) from FILE (default: data.txt in the current\n"
    "directory) and prints the report the pairstat window shows: the pairs,\n"
    "the means, the correlation coefficient and the regression line.\n"
    "\n"
    "  --decimal-mark C  the one-character decimal mark for reading and\n"
    "                    writing numbers (default: the locale's)\n"
    "  --help            this text\n"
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

  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::cout << kUsage << '\n' << kHelp;
      return 0;
    }
    if (argument == "--decimal-mark") {
      if (i + 1 == argc) return UsageError("--decimal-mark needs a character");
      const std::string_view mark = argv[++i];
      if (mark.size() != 1) return UsageError("the decimal mark must be one byte");
      state.DecimalMark = mark[0];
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
  try {
    pairstat::RunLoadCommand(state, report, fileName);
  } catch (const pairstat::Failure& failure) {
    std::cout.flush();
    std::cerr << pairstat::WithFinalFullStop(failure.what()) << '\n';
    return 1;
  }
  return 0;
}
