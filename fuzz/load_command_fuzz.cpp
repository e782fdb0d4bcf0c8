// The reader and the whole load command on arbitrary file bytes: the report,
// or exactly one of the program's messages with the lines that the failing
// step allows.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/counting_sink.h"
#include "analysis/load_command.h"

namespace {

// The lines a failure with this message may leave, by the step it comes from.
bool IsAllowed(const std::string& message, int lines) {
  static const std::string kNotANumber = "' is not a valid floating point value";
  const bool conversion = message.size() >= kNotANumber.size() + 1 && message[0] == '\'' &&
                          message.compare(message.size() - kNotANumber.size(), kNotANumber.size(), kNotANumber) == 0;
  if (conversion) return lines == 0;
  if (message == "Floating point overflow") return lines == 51 || lines == 53 || lines == 54 || lines == 55 || lines == 56;
  if (message == "Invalid floating point operation" || message == "Floating point division by zero")
    return lines == 54 || lines == 56;
  return false;
}

std::string SampleFile() {
  static const std::string path = "/tmp/pairstat-fuzz-" + std::to_string(getpid()) + ".txt";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(SampleFile().c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  pairstat::ProgramState state;
  pairstat::testing::CountingSink report;
  try {
    pairstat::RunLoadCommand(state, report, SampleFile());
    if (report.lines != 60 || state.LoopIndex != 51) std::abort();
  } catch (const pairstat::Failure& failure) {
    if (!IsAllowed(failure.what(), report.lines)) std::abort();
  }
  return 0;
}
