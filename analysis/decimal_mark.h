#pragma once
// The number marks of the current numeric locale (after setlocale).

#include <string>

namespace pairstat {

// The decimal mark, or "." when the locale gives none or one longer than a
// byte.
char DecimalMarkFromLocale();

// The thousands separator as UTF-8 ("," where the locale has none, as in C).
std::string ThousandsSeparatorFromLocale();

}  // namespace pairstat
