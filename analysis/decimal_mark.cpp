#include "decimal_mark.h"

#include <langinfo.h>

#include <cstring>

namespace pairstat {

char DecimalMarkFromLocale() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix != nullptr && std::strlen(radix) == 1 ? radix[0] : '.';
}

}  // namespace pairstat
