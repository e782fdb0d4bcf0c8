#include "platform/program_arguments.h"

namespace pairstat::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace pairstat::platform
