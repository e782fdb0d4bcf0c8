#include "cli/table_command.h"

#include <algorithm>
#include <memory>

#include "cli/failure_message.h"
#include "cli/progress_line.h"
#include "cli/table_names.h"
#include "cli/table_pipeline.h"
#include "cli/table_row.h"
#include "cli/table_text.h"
#include "platform/processors.h"

namespace pairstat {

namespace {

// A names file that the table opened itself, closed at the end.
struct NamesFile {
  platform::FileHandle file = platform::kNoFile;
  ~NamesFile() {
    if (file != platform::kNoFile) platform::CloseFile(file);
  }
};

}  // namespace

int RunTable(const Options& options, OutputFile& standardOutput) {
  NamesFile namesFile;
  std::unique_ptr<TableNames> names;
  if (options.namesFileGiven) {
    platform::FileHandle file = platform::StandardInput();
    if (options.namesFile != "-") {
      if (const int error = platform::OpenStream(options.namesFile, file); error != 0) {
        SayInOwnWords(standardOutput, "cannot read the names in " + options.namesFile + ": " + platform::ErrorText(error));
        return 1;
      }
      namesFile.file = file;
    }
    names = std::make_unique<StreamNames>(file, options.namesFile);
  } else {
    names = std::make_unique<ArgumentNames>(options.fileNames);
  }

  ProgressLine progress;
  const bool outputIsTerminal = platform::IsTerminal(platform::StandardStream::Output);
  standardOutput.Write(kTableHeader);
  TableCallbacks callbacks;
  callbacks.makeRowMaker = [&options]() -> RowMaker {
    auto maker = std::make_shared<TableRowMaker>(options.decimalMark, options.lineEnds);
    return [maker](const std::string& name, std::string& row) { return maker->AppendRow(name, row); };
  };
  callbacks.write = [&](std::string_view rows) {
    // The progress line never stands among the rows.
    if (outputIsTerminal) progress.Erase();
    standardOutput.Write(rows);
    return standardOutput.error() == 0;
  };
  callbacks.idle = [&](std::size_t done, std::size_t known) {
    // Rows go out as they come, before any wait for more.
    const bool written = standardOutput.Flush() == 0;
    progress.Update(done, known);
    return written;
  };
  const int jobs = options.jobs != 0 ? options.jobs : std::min(platform::ProcessorsAvailable(), kMostJobs);
  const TableOutcome outcome = RunTablePipeline(*names, jobs, callbacks);
  progress.Erase();

  if (!outcome.written) return 1;  // the caller tells why
  if (outcome.outOfMemory) {
    SayInOwnWords(standardOutput, kOutOfMemory);
    return 1;
  }
  if (!outcome.failure.empty()) {
    Say(standardOutput, outcome.failure);
    return 1;
  }
  return outcome.allComplete ? 0 : 1;
}

}  // namespace pairstat
