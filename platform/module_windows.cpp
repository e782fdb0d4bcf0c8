#include "platform/module.h"

#include <windows.h>

#include "platform/file.h"
#include "platform/utf16_windows.h"

namespace pairstat::platform {

std::string ProgramFolder() {
  // The name is cut short, without a failure, when the buffer is too
  // small: the buffer grows until the whole name fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return "";
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? "" : Utf8FromUtf16(std::wstring_view(path).substr(0, separator + 1));
}

void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& reason) {
  std::wstring widePath;
  if (!Utf16FromUtf8(path, widePath)) {
    reason = path + ": the name is not UTF-8";
    return nullptr;
  }
  // The DLLs the module needs are looked for in the module's own folder
  // first, not in the program's: the module's folder carries them.
  HMODULE module = LoadLibraryExW(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    reason = path + ": " + ErrorText(static_cast<int>(GetLastError()));
    return nullptr;
  }
  if (FARPROC address = GetProcAddress(module, symbol)) return reinterpret_cast<void*>(address);
  reason = path + ": " + ErrorText(static_cast<int>(GetLastError()));
  FreeLibrary(module);
  return nullptr;
}

}  // namespace pairstat::platform
