#include "cli/table_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "analysis/display_text.h"
#include "cli/ascii_case.h"
#include "cli/failure_message.h"
#include "cli/pending_file.h"
#include "cli/table_text.h"
#include "platform/standard_streams.h"

namespace pairstat {

namespace {

constexpr std::string_view kSummarySheet = "summary";
// The text table's columns: the name, the estimates, the line, the status.
constexpr std::size_t kColumns = ReportEstimates::kCount + 3;
constexpr lxw_col_t kLineColumn = 6, kStatusColumn = 7;
constexpr lxw_row_t kMostRows = 1048576;  // of a sheet, the header's among them
constexpr double kWidestColumn = 60;      // characters
constexpr lxw_color_t kFailedFill = 0xF8D7DA;
constexpr time_t kFixedDate = 946684800;  // 2000-01-01 00:00:00 UTC
constexpr char kFieldEnd = '\0';          // no encoded field holds one
constexpr std::size_t kLongestCellText = 32767;  // characters

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The document's date: SOURCE_DATE_EPOCH, for reproducible builds of
// documents, when it is a plain number of seconds. libxlsxwriter takes a
// date of 0 for "now", so the epoch itself is written a second after it.
time_t DocumentDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return kFixedDate;
  long long seconds = 0;
  const std::string_view text(epoch);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || seconds < 0) return kFixedDate;
  return static_cast<time_t>(std::max(seconds, 1LL));
}

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// A number's format: shows as many decimals as the report's text, in
// scientific notation when the text is; its index is 2 * decimals + 1 for
// scientific notation. The report shows at most 18 decimals (0.000 and 15
// digits).
constexpr std::size_t kMostDecimals = 18;
constexpr std::size_t kNumberFormats = 2 * (kMostDecimals + 1);

std::size_t NumberFormatOf(std::string_view text) {
  const std::size_t exponent = text.find_first_of("Ee");
  const std::string_view mantissa = text.substr(0, exponent);
  const std::size_t mark = mantissa.find_first_not_of("+-0123456789");
  const std::size_t decimals = mark == std::string_view::npos ? 0 : mantissa.size() - mark - 1;
  return 2 * std::min(decimals, kMostDecimals) + (exponent != std::string_view::npos ? 1 : 0);
}

std::string NumberFormatCode(std::size_t index) {
  std::string code = "0";
  if (index / 2 > 0) {
    code += '.';
    code.append(index / 2, '0');
  }
  if (index % 2 == 1) code += "E+00";
  return code;
}

// A row as the encoder writes it, on a worker: the texts ended by
// kFieldEnd, so that each is a C string in place, and each estimate as
//   'e' (none), 'n' and the double's 8 bytes, its format's index and its
//   width in characters (1 byte each), or 't' and a text.
// The line is its digits, the last field '1' for a complete report.
struct EncodedNumber {
  double value;
  std::size_t format, width;
};

struct EncodedRow {
  std::string_view name;
  std::array<char, ReportEstimates::kCount> kinds;
  std::array<EncodedNumber, ReportEstimates::kCount> numbers;
  std::array<std::string_view, ReportEstimates::kCount> texts;
  std::string_view line, status;
  bool complete;
};

EncodedRow Decode(std::string_view row) {
  const auto text = [&row] {
    const std::size_t end = row.find(kFieldEnd);
    const std::string_view field = row.substr(0, end);
    row.remove_prefix(end + 1);
    return field;
  };
  EncodedRow fields;
  fields.name = text();
  for (std::size_t i = 0; i < ReportEstimates::kCount; ++i) {
    fields.kinds[i] = row.front();
    row.remove_prefix(1);
    if (fields.kinds[i] == 'n') {
      std::memcpy(&fields.numbers[i].value, row.data(), sizeof(double));
      fields.numbers[i].format = static_cast<unsigned char>(row[sizeof(double)]);
      fields.numbers[i].width = static_cast<unsigned char>(row[sizeof(double) + 1]);
      row.remove_prefix(sizeof(double) + 2);
    } else if (fields.kinds[i] == 't') {
      fields.texts[i] = text();
    }
  }
  fields.line = text();
  fields.status = text();
  fields.complete = text() == "1";
  return fields;
}

void EncodeWorkbookRow(const TableRowFields& fields, std::string& rows) {
  rows += ShortText(WorkbookText(fields.name), kLongestCellText);
  rows += kFieldEnd;
  for (const std::string& estimate : fields.estimates) {
    double value;
    if (estimate.empty()) {
      rows += 'e';
    } else if (WorkbookNumber(estimate, value)) {
      rows += 'n';
      rows.append(reinterpret_cast<const char*>(&value), sizeof value);
      rows += static_cast<char>(NumberFormatOf(estimate));
      // Scientific notation shows at least two digits of the exponent.
      rows += static_cast<char>(std::min<std::size_t>(estimate.size() + 2, 255));
    } else {
      rows += 't';
      rows += estimate;
      rows += kFieldEnd;
    }
  }
  if (fields.line != 0) rows += std::to_string(fields.line);
  rows += kFieldEnd;
  rows += WorkbookText(fields.status);
  rows += kFieldEnd;
  rows += fields.complete ? '1' : '0';
  rows += kFieldEnd;
}

// The library writes numbers with the C library's printf, in the locale's
// decimal mark, and a workbook's have points: while one lives the numeric
// locale is C. Made before the table's threads start and gone after they
// end; nothing else of the table reads the C library's numeric locale.
class PointNumbers {
 public:
  PointNumbers() : saved_(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
  ~PointNumbers() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  PointNumbers(const PointNumbers&) = delete;
  PointNumbers& operator=(const PointNumbers&) = delete;

 private:
  std::string saved_;
};

class WorkbookWriter : public TableWriter {
 public:
  explicit WorkbookWriter(const std::string& path)
      : path_(path), file_(path), folder_(FolderOf(path)) {
    // libxlsxwriter opens the file by its name; the one made beside stays
    // reserved for it.
    if (const int error = file_.Close(); error != 0) throw std::runtime_error(file_.Failure(error));
    // The library opens its files with the C library's narrow calls.
    const std::string narrowName = platform::NarrowFileName(file_.name());
    narrowFolder_ = platform::NarrowFileName(folder_);
    if (narrowName.empty() || narrowFolder_.empty())
      throw std::runtime_error("cannot write " + path + ": the system cannot give its name to the workbook library");
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = narrowFolder_.data();
    workbook_ = workbook_new_opt(narrowName.c_str(), &options);
    if (workbook_ == nullptr) throw std::runtime_error("cannot write " + path + ": cannot begin the workbook");
    lxw_doc_properties properties = {};
    properties.title = const_cast<char*>("pairstat-report table");
    properties.created = DocumentDate();
    workbook_set_properties(workbook_, &properties);

    const std::string sheetName = SheetNameOf(path);
    table_ = workbook_add_worksheet(workbook_, sheetName.c_str());
    summary_ = workbook_add_worksheet(workbook_, std::string(kSummarySheet).c_str());
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    if (table_ == nullptr || summary_ == nullptr || bold_ == nullptr)
      throw std::runtime_error("cannot write " + path + ": cannot begin the workbook");
    // The text table's header, its fields one a cell.
    std::string_view header = kTableHeader.substr(0, kTableHeader.size() - 1);
    for (std::size_t column = 0; column < kColumns; ++column) {
      const std::string title(header.substr(0, header.find('\t')));
      header.remove_prefix(std::min(title.size() + 1, header.size()));
      worksheet_write_string(table_, 0, static_cast<lxw_col_t>(column), title.c_str(), bold_);
      widths_[column] = static_cast<double>(title.size());
    }
    worksheet_freeze_panes(table_, 1, 0);
  }

  ~WorkbookWriter() override {
    // A workbook not finished is dropped, and the pending file removed.
    if (workbook_ != nullptr) lxw_workbook_free(workbook_);
  }

  RowEncoder encoder() const override { return EncodeWorkbookRow; }

  bool Write(std::string_view encoded) override {
    if (next_ == kMostRows) return Failed("a sheet holds at most " + std::to_string(kMostRows - 1) + " rows of files");
    // The texts end in kFieldEnd within encoded: C strings as they stand.
    const EncodedRow row = Decode(encoded);
    const bool failed = !row.complete;
    if (!Checked(worksheet_write_string(table_, next_, 0, row.name.data(), TextFormat(failed)))) return false;
    Widen(0, CharacterCount(row.name));
    for (std::size_t i = 0; i < ReportEstimates::kCount; ++i) {
      const auto column = static_cast<lxw_col_t>(i + 1);
      lxw_error error = LXW_NO_ERROR;
      if (row.kinds[i] == 'n') {
        const EncodedNumber& number = row.numbers[i];
        error = worksheet_write_number(table_, next_, column, number.value, NumberFormat(number.format, failed));
        Widen(column, number.width);
      } else if (row.kinds[i] == 't') {
        error = worksheet_write_string(table_, next_, column, row.texts[i].data(), TextFormat(failed));
        Widen(column, row.texts[i].size());
      } else if (failed) {
        error = worksheet_write_blank(table_, next_, column, TextFormat(true));
      }
      if (!Checked(error)) return false;
    }
    double line;
    lxw_error lineError = LXW_NO_ERROR;
    if (!row.line.empty() && WorkbookNumber(row.line, line))
      lineError = worksheet_write_number(table_, next_, kLineColumn, line, NumberFormat(0, failed));
    else if (failed)
      lineError = worksheet_write_blank(table_, next_, kLineColumn, TextFormat(true));
    if (!Checked(lineError) ||
        !Checked(worksheet_write_string(table_, next_, kStatusColumn, row.status.data(), TextFormat(failed))))
      return false;
    Widen(kStatusColumn, CharacterCount(row.status));
    ++next_;
    return true;
  }

  bool Flush() override { return true; }

  bool Finish(const TableCounts& counts) override {
    for (std::size_t column = 0; column < widths_.size(); ++column)
      worksheet_set_column(table_, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), widths_[column] + 1,
                           nullptr);
    worksheet_autofilter(table_, 0, 0, next_ - 1, kStatusColumn);
    const std::pair<const char*, std::size_t> lines[] = {
        {"files", counts.files}, {"complete", counts.complete}, {"failed", counts.files - counts.complete}};
    lxw_row_t row = 0;
    for (const auto& [label, count] : lines) {
      worksheet_write_string(summary_, row, 0, label, bold_);
      worksheet_write_number(summary_, row++, 1, static_cast<double>(count), nullptr);
    }
    worksheet_set_column(summary_, 0, 0, 10, nullptr);
    lxw_error closed;
    int systemError;
    {
      // The library says its failures on stderr itself; the tool says them.
      const platform::SilencedStandardError quiet;
      errno = 0;
      closed = workbook_close(workbook_);
      systemError = errno;
    }
    workbook_ = nullptr;
    // A failed write of the file has the system's reason.
    if (closed != LXW_NO_ERROR && systemError != 0 &&
        (closed == LXW_ERROR_ZIP_FILE_OPERATION || closed == LXW_ERROR_CREATING_XLSX_FILE ||
         closed == LXW_ERROR_CREATING_TMPFILE || closed == LXW_ERROR_ZIP_FILE_ADD || closed == LXW_ERROR_ZIP_CLOSE))
      return Failed(std::generic_category().message(systemError));
    if (!Checked(closed)) return false;
    if (const int error = file_.PutInPlace(); error != 0) return Failed(platform::ErrorText(error));
    return true;
  }

 private:
  static std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
  }

  void Widen(std::size_t column, std::size_t characters) {
    widths_[column] = std::min(kWidestColumn, std::max(widths_[column], static_cast<double>(characters)));
  }

  lxw_format* TextFormat(bool failed) {
    if (!failed) return nullptr;
    if (failedText_ == nullptr) failedText_ = FilledFormat();
    return failedText_;
  }

  // Made when first used, so the workbook holds only the formats it uses,
  // in the order of their first rows.
  lxw_format* NumberFormat(std::size_t index, bool failed) {
    lxw_format*& format = numberFormats_[2 * index + (failed ? 1 : 0)];
    if (format == nullptr) {
      format = failed ? FilledFormat() : workbook_add_format(workbook_);
      if (format != nullptr) format_set_num_format(format, NumberFormatCode(index).c_str());
    }
    return format;
  }

  lxw_format* FilledFormat() {
    lxw_format* format = workbook_add_format(workbook_);
    if (format != nullptr) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, kFailedFill);
    }
    return format;
  }

  bool Checked(lxw_error error) { return error == LXW_NO_ERROR || Failed(lxw_strerror(error)); }

  // Keeps the first reason the workbook cannot be written.
  bool Failed(const std::string& why) {
    if (failure_.empty()) failure_ = InOwnWords("cannot write " + path_ + ": " + why);
    return false;
  }

  std::string path_;
  PendingFile file_;
  std::string folder_, narrowFolder_;
  PointNumbers pointNumbers_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* table_ = nullptr;
  lxw_worksheet* summary_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* failedText_ = nullptr;
  std::array<lxw_format*, 2 * kNumberFormats> numberFormats_{};
  std::array<double, kColumns> widths_{};
  lxw_row_t next_ = 1;
};

}  // namespace

std::string WorkbookText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    const std::size_t length = byte < 0x80 ? 1 : Utf8CharacterLength(text);
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    const bool xmlCannot = length == 0 || (byte < 0x20 && byte != '\t' && byte != '\n') ||
                           (length == 3 && text.substr(0, 2) == "\xEF\xBF" &&
                            static_cast<unsigned char>(text[2]) >= 0xBE);
    if (!xmlCannot) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    for (const char b : text.substr(0, std::max<std::size_t>(length, 1))) {
      const auto escaped = static_cast<unsigned char>(b);
      if (escaped == '\r') {
        out += "\\r";
      } else {
        out += "\\x";
        out += kHexDigits[escaped >> 4];
        out += kHexDigits[escaped & 0xFu];
      }
    }
    text.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return out;
}

bool WorkbookNumber(std::string_view text, double& number) {
  // The report writes the user's decimal mark; from_chars reads a point.
  std::string digits(text);
  for (char& c : digits)
    if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'E' && c != 'e') c = '.';
  const char* begin = digits.data();
  if (*begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  return std::isfinite(number) && (number == 0 || std::fabs(number) >= DBL_MIN);
}

std::string SheetNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos) base = base.substr(0, dot);
  std::string name;
  std::size_t characters = 0;
  while (!base.empty() && characters < 31) {
    const std::size_t length = static_cast<unsigned char>(base.front()) < 0x80 ? 1 : Utf8CharacterLength(base);
    const std::string_view character = base.substr(0, std::max<std::size_t>(length, 1));
    if (length == 0 || std::string_view("[]:*?/\\").find(character) != std::string_view::npos ||
        static_cast<unsigned char>(character[0]) < 0x20)
      name += '_';
    else
      name.append(character);
    // Excel counts UTF-16 units; a character past U+FFFF takes two.
    characters += character.size() == 4 ? 2u : 1u;
    base.remove_prefix(character.size());
  }
  if (characters > 31) name.erase(name.size() - 4);
  // A name cannot begin or end with an apostrophe.
  if (!name.empty() && name.front() == '\'') name.front() = '_';
  if (!name.empty() && name.back() == '\'') name.back() = '_';
  if (name.empty() || EqualsIgnoringCase(name, kSummarySheet) || EqualsIgnoringCase(name, "history")) return "table";
  return name;
}

std::unique_ptr<TableWriter> MakeWorkbookWriter(const std::string& path) { return std::make_unique<WorkbookWriter>(path); }

}  // namespace pairstat
