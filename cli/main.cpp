// pairstat-report: the load command's report on standard output, for
// checking sample files in scripts; or a table of many files.

#include <cerrno>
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
#include "cli/arguments.h"
#include "cli/failure_message.h"
#include "cli/output_file.h"
#include "cli/picture_module.h"
#include "cli/table_command.h"

namespace {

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

// The report, and the picture when one is asked for. Returns the exit status.
int Run(const pairstat::Options& options, pairstat::OutputFile& standardOutput) {
  pairstat::ProgramState state;
  state.DecimalMark = options.decimalMark;
  state.LineEnds = options.lineEnds;
  ReportSink report(standardOutput);
  pairstat::chart::ChartModel chart;
  chart.Labels = {state.DecimalMark, pairstat::ThousandsSeparatorFromLocale()};
  try {
    pairstat::RunLoadCommand(state, report, options.fileNames.front());
    if (!options.picture.empty()) pairstat::chart::RunPlotCommand(state, chart.Series1, chart.Series2);
  } catch (const pairstat::Failure& failure) {
    standardOutput.Flush();
    std::cerr << pairstat::FailureMessage(failure) << '\n';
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
  pairstat::Options options;
  try {
    options = pairstat::ParseArguments(argc, argv);
  } catch (const pairstat::UsageError& error) {
    std::cerr << "pairstat-report: " << error.what() << '\n' << pairstat::kUsage;
    return 2;
  }
  if (options.help) {
    standardOutput.Write(pairstat::kUsage);
    standardOutput.Write("\n");
    standardOutput.Write(pairstat::kHelp);
    return 0;
  }
  if (options.version) {
    standardOutput.Write("pairstat-report " PAIRSTAT_VERSION "\n");
    return 0;
  }
  return options.table ? pairstat::RunTable(options, standardOutput) : Run(options, standardOutput);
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
    std::cerr << pairstat::kOutOfMemoryMessage << '\n';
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
