/*
 * Takes both marks from the C library's current locale, so AdoptUserLocale has to run before
 * UserNumberMarks; until then the "C" locale of program start answers.
 */
#include "platform/number_marks.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace pairstat::platform {

void AdoptUserLocale() { std::setlocale(LC_ALL, ""); }

NumberMarks UserNumberMarks() {
  NumberMarks marks;
  if (const char* radix = nl_langinfo(RADIXCHAR); radix != nullptr && std::strlen(radix) == 1)
    marks.decimalMark = radix[0];
  if (const char* separator = nl_langinfo(THOUSEP); separator != nullptr && *separator != '\0')
    marks.thousandsSeparator = separator;
  return marks;
}

}  // namespace pairstat::platform
