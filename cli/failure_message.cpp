#include "cli/failure_message.h"

#include <new>

#include "analysis/failures.h"

namespace pairstat {

std::string FailureMessage(const std::exception& failure) {
  if (dynamic_cast<const Failure*>(&failure) != nullptr) return WithFinalFullStop(failure.what());
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return kOutOfMemoryMessage;
  return std::string("pairstat-report: ") + failure.what();
}

}  // namespace pairstat
