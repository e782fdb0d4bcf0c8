#pragma once
// The decimal mark of the current numeric locale (after setlocale), or "."
// when the locale gives none or one longer than a byte.

namespace pairstat {

char DecimalMarkFromLocale();

}  // namespace pairstat
