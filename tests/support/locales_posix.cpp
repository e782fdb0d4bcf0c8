#include "tests/support/locales.h"

#include <clocale>
#include <cstdlib>

#include "tests/support/temporary_directory.h"

namespace pairstat::testing {

bool BuildLocale(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path locale = folder / (name + ".UTF-8");
  // localedef exits with 1 on mere warnings, so what it wrote tells.
  const std::string command = "localedef -i " + name + " -f UTF-8 '" + locale.string() + "' 2>/dev/null";
  [[maybe_unused]] const int status = std::system(command.c_str());
  return std::filesystem::exists(locale / "LC_NUMERIC");
}

CommaNumericLocale::CommaNumericLocale() {
  const TemporaryDirectory scratch;
  folder_ = scratch.path().string() + "-locales";
  std::filesystem::create_directory(folder_);
  if (!BuildLocale(folder_, "de_DE")) return;
  ::setenv("LOCPATH", folder_.c_str(), 1);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
}

CommaNumericLocale::~CommaNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
  ::unsetenv("LOCPATH");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool CommaNumericLocale::active() const { return *std::localeconv()->decimal_point == ','; }

}  // namespace pairstat::testing
