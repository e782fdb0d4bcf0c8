#pragma once
// Code loaded at run time from a module file (a shared library).

#include <string>

namespace pairstat::platform {

// The folder of the running program, ending in a separator; empty where it
// cannot be told.
std::string ProgramFolder();

// The address of symbol in the module at path, which stays loaded until the
// program ends; null, with the system's reason in reason, where either
// cannot be found.
void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& reason);

}  // namespace pairstat::platform
