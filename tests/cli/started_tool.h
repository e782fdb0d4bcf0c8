#pragma once
// A program started with a pipe to its standard input, whose standard output
// and standard error are each a pipe or one pseudo-terminal they share, so a
// test can feed it slowly and watch what comes out meanwhile.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pairstat::testing {

class StartedProgram {
 public:
  enum class Sink { Pipe, Terminal };

  StartedProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& directory,
                 const std::map<std::string, std::string>& environment, Sink outputSink, Sink errorsSink);
  ~StartedProgram();  // kills the program if it still runs
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  void Write(const std::string& bytes);
  void CloseInput();
  // Gathers what comes out until done() holds or the time is up; returns
  // done().
  bool ReadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Closes the input, gathers the rest and returns the exit status (-1 when
  // the program had to be killed after the time limit).
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));

  std::string output;    // standard output, when a pipe
  std::string errors;    // standard error, when a pipe
  std::string terminal;  // what reached the pseudo-terminal

 private:
  // Reads what is there within timeout; false when every source has ended.
  bool Gather(std::chrono::milliseconds timeout);

  pid_t child_ = -1;
  int input_ = -1, output_ = -1, errors_ = -1, terminal_ = -1;
};

// What a terminal shows of text: each line as a carriage return lets the
// next characters overwrite it, with trailing blanks dropped.
std::vector<std::string> VisibleLines(const std::string& text);

}  // namespace pairstat::testing
