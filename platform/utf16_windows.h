#pragma once
// UTF-8 to UTF-16 and back, for the wide calls of Windows.

#include <string>
#include <string_view>

namespace pairstat::platform {

// False where text is not valid UTF-8 (Windows would take such a name for
// another one).
bool Utf16FromUtf8(std::string_view text, std::wstring& wide);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(std::wstring_view wide);

}  // namespace pairstat::platform
