#include "analysis/decimal_mark.h"

#include <langinfo.h>

#include <cstring>

namespace pairstat {

char DecimalMarkFromLocale() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix != nullptr && std::strlen(radix) == 1 ? radix[0] : '.';
}

std::string ThousandsSeparatorFromLocale() {
  const char* separator = nl_langinfo(THOUSEP);
  return separator != nullptr && *separator != '\0' ? separator : ",";
}

}  // namespace pairstat
