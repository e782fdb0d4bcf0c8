#pragma once
// Raw bytes from a sample file, made readable: text that is valid UTF-8 is
// shown as it is, anything else is read as Windows-1251, the code page of the
// program's own sample files ("\xD5\xE8" -> "Хи"). A zero byte shows as
// the symbol for null, U+2400.

#include <string>
#include <string_view>

namespace pairstat {

// The length of the valid UTF-8 character that bytes begin with (1 to 4),
// or 0 when they begin with none (bytes must not be empty).
std::size_t Utf8CharacterLength(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
std::string Windows1251ToUtf8(std::string_view bytes);
std::string DisplayText(std::string_view bytes);

}  // namespace pairstat
