#include "tests/support/locales.h"

#include <clocale>

namespace pairstat::testing {

CommaNumericLocale::CommaNumericLocale() { std::setlocale(LC_NUMERIC, "German_Germany.1252"); }

CommaNumericLocale::~CommaNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool CommaNumericLocale::active() const { return *std::localeconv()->decimal_point == ','; }

}  // namespace pairstat::testing
