#include "cli/table_command.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "cli/failure_message.h"
#include "cli/progress_line.h"
#include "cli/table_names.h"
#include "cli/table_pipeline.h"
#include "cli/table_row.h"
#include "cli/table_writer.h"
#include "platform/processors.h"
#include "platform/standard_streams.h"

namespace pairstat {

namespace {

// A names file that the table opened itself, closed at the end.
struct NamesFile {
  platform::FileHandle file = platform::kNoFile;
  ~NamesFile() {
    if (file != platform::kNoFile) platform::CloseFile(file);
  }
};

std::string CountsLine(const TableCounts& counts) {
  return std::to_string(counts.files) + " files: " + std::to_string(counts.complete) + " complete, " +
         std::to_string(counts.files - counts.complete) + " failed\n";
}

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

  // A workbook or file that cannot be begun ends the table before any row.
  std::unique_ptr<TableWriter> writer;
  try {
    writer = MakeTableWriter(options, standardOutput);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& failure) {
    SayInOwnWords(standardOutput, failure.what());
    return 1;
  }

  ProgressLine progress;
  const bool outputIsTerminal = options.output.empty() && platform::IsTerminal(platform::StandardStream::Output);
  TableCallbacks callbacks;
  const RowEncoder encode = writer->encoder();
  // Rows made complete, on the workers; of a batch that ended well, every
  // row made was written.
  std::atomic<std::size_t> complete = 0;
  std::size_t rows = 0;
  callbacks.makeRowMaker = [&options, encode, &complete]() -> RowMaker {
    auto maker = std::make_shared<TableRowMaker>(options.decimalMark, options.lineEnds, encode);
    return [maker, &complete](const std::string& name, std::string& row) {
      const bool completed = maker->AppendRow(name, row);
      if (completed) complete.fetch_add(1, std::memory_order_relaxed);
      return completed;
    };
  };
  callbacks.write = [&](std::string_view row) {
    // The progress line never stands among the rows.
    if (outputIsTerminal) progress.Erase();
    ++rows;
    return writer->Write(row);
  };
  callbacks.idle = [&](std::size_t done, std::size_t known) {
    // Rows go out as they come, before any wait for more.
    const bool written = writer->Flush();
    progress.Update(done, known);
    return written;
  };
  const int jobs = options.jobs != 0 ? options.jobs : std::min(platform::ProcessorsAvailable(), kMostJobs);
  const TableOutcome outcome = RunTablePipeline(*names, jobs, callbacks);
  progress.Erase();
  const TableCounts counts{rows, complete.load()};

  // A table cut short by a failure is no table: its file is not put in place.
  const bool finished = outcome.written && !outcome.outOfMemory && outcome.failure.empty() && writer->Finish(counts);
  if (!writer->failure().empty()) {
    Say(standardOutput, writer->failure());
    return 1;
  }
  if (!outcome.written) return 1;  // the caller tells why
  if (outcome.outOfMemory) {
    SayInOwnWords(standardOutput, kOutOfMemory);
    return 1;
  }
  if (!outcome.failure.empty()) {
    Say(standardOutput, outcome.failure);
    return 1;
  }
  if (!finished) return 1;  // standard output's flush tells why
  // The last line a person at the terminal sees, after the rows.
  if (platform::IsTerminal(platform::StandardStream::Error)) {
    standardOutput.Flush();
    platform::WriteAll(platform::StandardStream::Error, CountsLine(counts));
  }
  return outcome.allComplete ? 0 : 1;
}

}  // namespace pairstat
