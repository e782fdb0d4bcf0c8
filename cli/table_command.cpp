#include "cli/table_command.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/failure_message.h"
#include "cli/progress_line.h"
#include "cli/table_names.h"
#include "cli/table_pipeline.h"
#include "cli/table_row.h"
#include "cli/table_text.h"

namespace pairstat {

namespace {

constexpr int kMostProcessors = 1024;

// Closes a descriptor that the table opened itself.
struct Descriptor {
  int number = -1;
  ~Descriptor() {
    if (number > 2) ::close(number);
  }
};

}  // namespace

int ProcessorsAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int count = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(count, 1, kMostProcessors);
}

int RunTable(const Options& options, OutputFile& standardOutput) {
  Descriptor namesFile;
  std::unique_ptr<TableNames> names;
  if (options.namesFileGiven) {
    namesFile.number = options.namesFile == "-" ? 0 : ::open(options.namesFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (namesFile.number < 0) {
      std::cerr << "pairstat-report: cannot read the names in " << options.namesFile << ": " << std::strerror(errno)
                << '\n';
      return 1;
    }
    names = std::make_unique<StreamNames>(namesFile.number, options.namesFile);
  } else {
    names = std::make_unique<ArgumentNames>(options.fileNames);
  }

  ProgressLine progress(2);
  const bool outputIsTerminal = ::isatty(1) == 1;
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
  const int jobs = options.jobs != 0 ? options.jobs : ProcessorsAvailable();
  const TableOutcome outcome = RunTablePipeline(*names, jobs, callbacks);
  progress.Erase();

  if (!outcome.written) return 1;  // the caller tells why
  if (outcome.outOfMemory || !outcome.failure.empty()) {
    standardOutput.Flush();
    std::cerr << (outcome.outOfMemory ? kOutOfMemoryMessage : outcome.failure.c_str()) << '\n';
    return 1;
  }
  return outcome.allComplete ? 0 : 1;
}

}  // namespace pairstat
