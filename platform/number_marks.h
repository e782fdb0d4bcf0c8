#pragma once
// The number marks of the user's settings: on POSIX those of the numeric
// locale that AdoptUserLocale set; on Windows the user's own decimal and
// thousands separators, as the regional settings give them now.

#include <string>

namespace pairstat::platform {

struct NumberMarks {
  char decimalMark = '.';                // one byte
  std::string thousandsSeparator = ",";  // UTF-8
};

// Makes the C library follow the user's locale where the marks come from
// it (POSIX: setlocale(LC_ALL, "")); elsewhere leaves the C library alone,
// so that no conversion of its own depends on the user.
void AdoptUserLocale();

// The decimal mark ('.' where there is none or it is longer than a byte)
// and the thousands separator ("," where there is none).
NumberMarks UserNumberMarks();

}  // namespace pairstat::platform
