// pairstat-report: the load command's report on standard output, for
// checking sample files in scripts; or a table of many files.

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "analysis/failures.h"
#include "analysis/line_sink.h"
#include "analysis/load_command.h"
#include "chart/chart_model.h"
#include "chart/plot_command.h"
#include "cli/arguments.h"
#include "cli/failure_hint.h"
#include "cli/failure_message.h"
#include "cli/output_file.h"
#include "cli/picture_module.h"
#include "cli/table_command.h"
#include "platform/file.h"
#include "platform/program_arguments.h"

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
  if (!options.picture.empty() && pairstat::kPictureDrawer == nullptr) {
    pairstat::SayInOwnWords(standardOutput, "--plot is not available: this pairstat-report was built without pictures");
    return 1;
  }
  if (!options.picture.empty() && options.pictureFormat == pairstat::PictureFormat::Svg &&
      !pairstat::kPicturesInSvg) {
    pairstat::SayInOwnWords(standardOutput,
                            "--plot cannot write " + options.picture +
                                                   ": this pairstat-report was built without SVG, for PNG pictures only");
    return 1;
  }
  pairstat::ProgramState state;
  state.DecimalMark = options.decimalMark;
  state.LineEnds = options.lineEnds;
  ReportSink report(standardOutput);
  pairstat::chart::ChartModel chart;
  chart.Labels = {options.decimalMark, options.thousandsSeparator};
  try {
    pairstat::RunLoadCommand(state, report, options.fileNames.front());
    if (!options.picture.empty()) pairstat::chart::RunPlotCommand(state, chart.Series1, chart.Series2);
  } catch (const pairstat::Failure& failure) {
    pairstat::Say(standardOutput, pairstat::FailureMessage(failure));
    if (const std::string hint = pairstat::FailureHint(failure, state, options.fileNames.front()); !hint.empty())
      pairstat::Say(standardOutput, hint);
    return 1;
  }
  if (options.picture.empty()) return 0;
  // The report is out before the picture is drawn, whatever becomes of it.
  standardOutput.Flush();
  const std::string picture = pairstat::kPictureDrawer(chart, options.pictureFormat, options.width, options.height);
  if (const int error = pairstat::platform::WriteWholeFile(options.picture, picture); error != 0) {
    pairstat::SayInOwnWords(standardOutput,
                            "cannot write " + options.picture + ": " + pairstat::platform::ErrorText(error));
    return 1;
  }
  return 0;
}

int RunTool(const std::vector<std::string>& arguments, pairstat::OutputFile& standardOutput) {
  pairstat::Options options;
  try {
    options = pairstat::ParseArguments(arguments, pairstat::platform::UserNumberMarks());
  } catch (const pairstat::UsageError& error) {
    pairstat::SayInOwnWords(standardOutput, error.what());
    std::string_view usage = pairstat::kUsage;
    usage.remove_suffix(1);  // Say ends the line
    pairstat::Say(standardOutput, usage);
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
  using pairstat::platform::StandardStream;
  pairstat::OutputFile standardOutput(StandardStream::Output, pairstat::platform::ReserveStandardStreams());
  pairstat::platform::AdoptUserLocale();
  int status = 1;
  // Every failure ends here with a message, never in an abort.
  try {
    status = RunTool(pairstat::platform::ProgramArguments(argc, argv), standardOutput);
  } catch (const std::bad_alloc&) {
    pairstat::SayInOwnWords(standardOutput, pairstat::kOutOfMemory);
    return 1;
  } catch (const std::exception& failure) {
    pairstat::Say(standardOutput, pairstat::FailureMessage(failure));
    return 1;
  } catch (...) {
    pairstat::SayInOwnWords(standardOutput, "unexpected failure");
    return 1;
  }
  if (const int error = standardOutput.Flush(); error != 0) {
    pairstat::SayInOwnWords(standardOutput, "cannot write the report: " + pairstat::platform::ErrorText(error));
    return 1;
  }
  return status;
}
