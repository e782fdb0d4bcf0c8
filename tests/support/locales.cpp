#include "tests/support/locales.h"

#include <cstdlib>

namespace pairstat::testing {

bool BuildLocale(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path locale = folder / (name + ".UTF-8");
  // localedef exits with 1 on mere warnings, so what it wrote tells.
  const std::string command = "localedef -i " + name + " -f UTF-8 '" + locale.string() + "' 2>/dev/null";
  [[maybe_unused]] const int status = std::system(command.c_str());
  return std::filesystem::exists(locale / "LC_NUMERIC");
}

}  // namespace pairstat::testing
