#pragma once
// The command line's words in UTF-8 (on POSIX: bytes, as given), the
// program's name first.

#include <string>
#include <vector>

namespace pairstat::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace pairstat::platform
