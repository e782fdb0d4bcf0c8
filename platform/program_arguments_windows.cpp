#include "platform/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/utf16_windows.h"

namespace pairstat::platform {

// argv holds the words in the ANSI code page, which cannot hold every
// name: the wide command line is split again and turned into UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromUtf16(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace pairstat::platform
