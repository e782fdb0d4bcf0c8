#pragma once
// Locales for a test alone: a fresh system has none but C and C.UTF-8, so a
// test that needs another makes it.

#include <filesystem>
#include <string>

namespace pairstat::testing {

// Builds the UTF-8 locale name (ru_RU, de_DE ...) with localedef, from the
// definitions of Debian's locales package, into folder, which LOCPATH then
// names; true when it is there. POSIX only.
bool BuildLocale(const std::filesystem::path& folder, const std::string& name);

// While it lives, the C library's numeric locale is a German one, whose
// decimal mark is a comma; the C locale again afterwards.
class CommaNumericLocale {
 public:
  CommaNumericLocale();
  ~CommaNumericLocale();
  CommaNumericLocale(const CommaNumericLocale&) = delete;
  CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

  // Whether the C library now writes a comma.
  bool active() const;

 private:
  std::filesystem::path folder_;  // the built locale's, where there is one
};

}  // namespace pairstat::testing
