/*
 * Finds the program's folder through the /proc link and loads modules with dlopen, closing a
 * module again only when its symbol is missing.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace pairstat::platform {

std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long name without an error, so a full buffer counts as unknown.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return "";
  const std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& reason) {
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    reason = ::dlerror();
    return nullptr;
  }
  if (void* address = ::dlsym(module, symbol)) return address;
  // Read before dlclose, which could replace the message.
  reason = ::dlerror();
  ::dlclose(module);
  return nullptr;
}

}  // namespace pairstat::platform
