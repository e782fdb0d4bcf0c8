#include "cli/table_writer.h"

#include <optional>

#include "cli/failure_message.h"
#include "cli/ascii_case.h"
#include "cli/pending_file.h"
#include "cli/table_text.h"
#include "cli/table_workbook.h"

namespace pairstat {

namespace {

// Tab-separated rows on standard output, whose own flush at the end tells
// when they were lost; or in a file of their own.
class TextTableWriter : public TableWriter {
 public:
  explicit TextTableWriter(OutputFile& standardOutput) : output_(standardOutput) { output_.Write(kTableHeader); }
  explicit TextTableWriter(const std::string& path)
      : file_(std::in_place, path), fileOutput_(std::in_place, file_->file()), output_(*fileOutput_) {
    output_.Write(kTableHeader);
  }

  RowEncoder encoder() const override { return AppendTableRow; }
  bool Write(std::string_view row) override {
    output_.Write(row);
    return Checked(output_.error());
  }
  bool Flush() override { return Checked(output_.Flush()); }
  bool Finish(const TableCounts&) override {
    if (!Flush()) return false;
    return !file_ || Checked(file_->PutInPlace());
  }

 private:
  bool Checked(int error) {
    if (error != 0 && file_ && failure_.empty()) failure_ = InOwnWords(file_->Failure(error));
    return error == 0;
  }

  std::optional<PendingFile> file_;
  std::optional<OutputFile> fileOutput_;
  OutputFile& output_;
};

}  // namespace

bool IsWorkbookName(std::string_view name) { return EndsWithIgnoringCase(name, ".xlsx"); }

std::unique_ptr<TableWriter> MakeTableWriter(const Options& options, OutputFile& standardOutput) {
  if (options.output.empty()) return std::make_unique<TextTableWriter>(standardOutput);
  if (IsWorkbookName(options.output)) return MakeWorkbookWriter(options.output);
  return std::make_unique<TextTableWriter>(options.output);
}

}  // namespace pairstat
