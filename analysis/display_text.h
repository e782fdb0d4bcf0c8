#pragma once
// Raw bytes from a sample file, made readable: text that is valid UTF-8 is
// shown as it is, anything else is read as Windows-1251, the code page of the
// program's own sample files ("\xD5\xE8" -> "Хи"). A zero byte shows as
// the symbol for null, U+2400.

#include <string>
#include <string_view>

namespace pairstat {

std::string Windows1251ToUtf8(std::string_view bytes);
std::string DisplayText(std::string_view bytes);

}  // namespace pairstat
