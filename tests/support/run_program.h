#pragma once
// Runs a program to its end and captures what it wrote.

#include <map>
#include <string>
#include <vector>

namespace pairstat::testing {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// The test's own environment with the given entries added (or replaced) and
// the variables named in unset left out, as "NAME=value" entries.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& environment,
                                         const std::vector<std::string>& unset = {});

// Runs program with arguments in directory; environment entries are added
// to (or replace those of) the test's own environment, and the variables
// named in unset are left out of it.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory,
                         const std::map<std::string, std::string>& environment = {},
                         const std::vector<std::string>& unset = {});

}  // namespace pairstat::testing
