/*
 * Both conversions call Windows twice, first to measure the result and then to fill a string of
 * that length.
 */
#include "platform/utf16_windows.h"

#include <windows.h>

#include <climits>

namespace pairstat::platform {

bool Utf16FromUtf8(std::string_view text, std::wstring& wide) {
  wide.clear();
  // The call below fails on a size of 0, which would report empty text as invalid.
  if (text.empty()) return true;
  if (text.size() > INT_MAX) return false;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length) == length;
}

std::string Utf8FromUtf16(std::wstring_view wide) {
  std::string text;
  // One UTF-16 unit gives at most three UTF-8 bytes, so the length below fits an int.
  if (wide.empty() || wide.size() > INT_MAX / 3) return text;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return text;
  text.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace pairstat::platform
