// The reader and the whole load command on arbitrary file bytes, against an
// independent reading: the file split into lines by its own rules, each
// number read by the model's grammar and value. The sample read must equal
// the model's bit for bit and the report's pair lines must be the model's
// texts; a conversion failure must name the model's first bad line and
// leave no lines; a complete report must end in the model's estimates; a
// failure in the estimates must leave the lines its step allows.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/load_command.h"
#include "tests/support/exact_extended.h"
#include "tests/support/model_conversions.h"
#include "tests/support/model_estimates.h"

namespace {

using pairstat::Extended;
using pairstat::SampleSize;
using pairstat::testing::BitPattern;
using pairstat::testing::ModelNumberToText;

class RecordingSink : public pairstat::LineSink {
 public:
  void Add(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

// The file's lines as the reader must see them: each ends at a CR (and a
// LF right after it goes with it) or at the end; a byte 26 ends the file;
// past the end every line is empty. A lone LF belongs to its line.
std::vector<std::string> ModelLines(std::string_view bytes, int count) {
  const std::string_view file = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (static_cast<int>(lines.size()) < count) {
    const std::size_t end = std::min(file.find('\r', at), file.size());
    lines.emplace_back(at < file.size() ? file.substr(at, end - at) : std::string_view());
    at = end + 1;
    if (at < file.size() && file[at] == '\n') ++at;
  }
  return lines;
}

// The lines a failure with this message may leave, by the step it comes from.
bool IsAllowed(const std::string& message, std::size_t lines) {
  if (message == "Floating point overflow") return lines == 51 || lines == 53 || lines == 54 || lines == 55 || lines == 56;
  if (message == "Invalid floating point operation" || message == "Floating point division by zero")
    return lines == 54 || lines == 56;
  return false;
}

std::vector<std::string> ModelEstimateLines(const pairstat::ProgramState& state) {
  const pairstat::Estimates e = pairstat::testing::ModelEstimates(state);
  const auto text = [](Extended value) { return ModelNumberToText(value, '.'); };
  return {"Среднее значение х=" + text(e.MeanX),
          "Среднее значение y=" + text(e.MeanY),
          "Оценка коэф-та кореляции" + text(e.SumDevXY),
          "1.   Оценка коэффициента корреляции Rxy=" + text(e.CorrXY),
          "Оценка коэф-та кореляции  " + text(e.SumY),
          "2.  Параметры линии регрессии a0 , a1:",
          "a1=" + text(e.RegA1),
          "a0=" + text(e.RegA0),
          "Уравнение линии регрессии " + text(e.RegA0) + " + " + text(e.RegA1) + " * x"};
}

// The sample file lives in memory: a private file no other process can
// name, gone with the process.
const std::string& SampleFile() {
  static const int descriptor = memfd_create("pairstat-fuzz-sample", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  Check(descriptor >= 0);
  return path;
}

void WriteSampleFile(const std::uint8_t* data, std::size_t size) {
  const int descriptor = std::stoi(SampleFile().substr(std::string("/proc/self/fd/").size()));
  Check(ftruncate(descriptor, 0) == 0);
  for (std::size_t written = 0; written < size;) {
    const ssize_t count = pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
    Check(count > 0);
    written += static_cast<std::size_t>(count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteSampleFile(data, size);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = ModelLines(bytes, 2 * SampleSize + 2);

  // The model's sample, or its first line that is no number.
  pairstat::ProgramState model;
  std::optional<std::string> badLine;
  for (int column = 0; column < 2 && !badLine; ++column) {
    for (int i = 1; i <= SampleSize && !badLine; ++i) {
      const std::string& line = lines[static_cast<std::size_t>(column * (SampleSize + 1) + i)];
      const std::optional<Extended> value = pairstat::testing::ModelTextToNumber(line, '.');
      if (!value) {
        badLine = line;
      } else {
        (column == 0 ? model.SampleX : model.SampleY)[i] = *value;
      }
    }
  }

  pairstat::ProgramState state;
  state.DecimalMark = '.';
  RecordingSink report;
  try {
    pairstat::RunLoadCommand(state, report, SampleFile());
    Check(!badLine && report.lines.size() == 60 && state.LoopIndex == 51);
  } catch (const pairstat::EConvertError& failure) {
    Check(badLine && failure.line() == *badLine && report.lines.empty());
    return 0;
  } catch (const pairstat::Failure& failure) {
    Check(!badLine && IsAllowed(failure.what(), report.lines.size()));
  }

  for (int i = 1; i <= SampleSize; ++i) {
    Check(BitPattern(state.SampleX[i]) == BitPattern(model.SampleX[i]));
    Check(BitPattern(state.SampleY[i]) == BitPattern(model.SampleY[i]));
  }
  Check(report.lines[0] == "Исходная выборка");
  for (int i = 1; i <= SampleSize; ++i)
    Check(report.lines[static_cast<std::size_t>(i)] == "( " + ModelNumberToText(model.SampleX[i], '.') + " ; " +
                                 ModelNumberToText(model.SampleY[i], '.') + " )");
  if (report.lines.size() == 60) {
    const std::vector<std::string> estimates = ModelEstimateLines(model);
    for (std::size_t i = 0; i < estimates.size(); ++i) Check(report.lines[51 + i] == estimates[i]);
  }
  return 0;
}
