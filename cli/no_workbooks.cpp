// A report tool built without libxlsxwriter: a workbook is refused.
#include <stdexcept>

#include "cli/table_workbook.h"

namespace pairstat {

std::unique_ptr<TableWriter> MakeWorkbookWriter(const std::string& path) {
  throw std::runtime_error("cannot write " + path + ": this pairstat-report was built without workbooks");
}

}  // namespace pairstat
