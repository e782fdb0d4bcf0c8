#include "cli/failure_message.h"

#include <new>

#include "analysis/failures.h"
#include "platform/standard_streams.h"

namespace pairstat {

namespace {

constexpr std::string_view kToolPrefix = "pairstat-report: ";

}  // namespace

std::string InOwnWords(std::string_view what) { return std::string(kToolPrefix).append(what); }

std::string FailureMessage(const std::exception& failure) {
  if (dynamic_cast<const Failure*>(&failure) != nullptr) return WithFinalFullStop(failure.what());
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return InOwnWords(kOutOfMemory);
  return InOwnWords(failure.what());
}

void Say(OutputFile& standardOutput, std::string_view message) {
  standardOutput.Flush();
  // A message that cannot be written has nowhere else to go.
  platform::WriteAll(platform::StandardStream::Error, message);
  platform::WriteAll(platform::StandardStream::Error, "\n");
}

void SayInOwnWords(OutputFile& standardOutput, std::string_view what) {
  standardOutput.Flush();
  platform::WriteAll(platform::StandardStream::Error, kToolPrefix);
  Say(standardOutput, what);
}

}  // namespace pairstat
