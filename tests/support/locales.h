#pragma once
// Locales built for a test alone: a fresh system has none but C and
// C.UTF-8, so a test that needs another builds it.

#include <filesystem>
#include <string>

namespace pairstat::testing {

// Builds the UTF-8 locale name (ru_RU, de_DE ...) with localedef, from the
// definitions of Debian's locales package, into folder, which LOCPATH then
// names; true when it is there.
bool BuildLocale(const std::filesystem::path& folder, const std::string& name);

}  // namespace pairstat::testing
