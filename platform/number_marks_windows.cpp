#include "platform/number_marks.h"

#include <windows.h>

#include "platform/utf16_windows.h"

namespace pairstat::platform {

namespace {

// The user's setting now, in UTF-8; empty where there is none.
std::string UserSetting(LCTYPE item) {
  wchar_t value[16];  // the settings dialog allows three characters at most
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, value, sizeof value / sizeof value[0]);
  if (length <= 1) return "";
  return Utf8FromUtf16(std::wstring_view(value, static_cast<std::size_t>(length - 1)));
}

}  // namespace

// The C library's locale is not the user's settings (it gives ANSI bytes
// and misses a changed separator), so nothing takes marks from it.
void AdoptUserLocale() {}

NumberMarks UserNumberMarks() {
  NumberMarks marks;
  if (const std::string decimal = UserSetting(LOCALE_SDECIMAL); decimal.size() == 1) marks.decimalMark = decimal[0];
  if (std::string thousands = UserSetting(LOCALE_STHOUSAND); !thousands.empty())
    marks.thousandsSeparator = std::move(thousands);
  return marks;
}

}  // namespace pairstat::platform
