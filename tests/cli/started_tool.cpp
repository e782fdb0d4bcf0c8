#include "tests/cli/started_tool.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/support/run_program.h"

namespace pairstat::testing {

namespace {

void ClosePipe(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

}  // namespace

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& directory, const std::map<std::string, std::string>& environment,
                               Sink outputSink, Sink errorsSink) {
  int input[2], outputPipe[2] = {-1, -1}, errorsPipe[2] = {-1, -1};
  int terminalSide = -1;
  if (::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (outputSink == Sink::Pipe && ::pipe2(outputPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (errorsSink == Sink::Pipe && ::pipe2(errorsPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (outputSink == Sink::Terminal || errorsSink == Sink::Terminal) {
    // Raw, so that the terminal passes the bytes as they are (no CR added
    // before each line feed).
    termios settings{};
    cfmakeraw(&settings);
    if (::openpty(&terminal_, &terminalSide, nullptr, &settings, nullptr) != 0) throw std::runtime_error("openpty");
    ::fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    ::fcntl(terminalSide, F_SETFD, FD_CLOEXEC);
  }

  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> entries = EnvironmentWith(environment);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outputSink == Sink::Pipe ? outputPipe[1] : terminalSide, 1);
  posix_spawn_file_actions_adddup2(&actions, errorsSink == Sink::Pipe ? errorsPipe[1] : terminalSide, 2);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const int spawned = posix_spawn(&child_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  for (int descriptor : {outputPipe[1], errorsPipe[1], terminalSide})
    if (descriptor >= 0) ::close(descriptor);
  input_ = input[1];
  output_ = outputPipe[0];
  errors_ = errorsPipe[0];
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
}

StartedProgram::~StartedProgram() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  for (int* descriptor : {&input_, &output_, &errors_, &terminal_}) ClosePipe(*descriptor);
}

void StartedProgram::Write(const std::string& bytes) {
  // A program that has ended leaves the bytes unread; that is no failure
  // of the test's writing.
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  [[maybe_unused]] const ssize_t written = ::write(input_, bytes.data(), bytes.size());
  ::signal(SIGPIPE, previous);
}

void StartedProgram::CloseInput() { ClosePipe(input_); }

bool StartedProgram::Gather(std::chrono::milliseconds timeout) {
  struct Source {
    int* descriptor;
    std::string* text;
  };
  std::vector<Source> sources;
  std::vector<pollfd> waits;
  for (Source source : {Source{&output_, &output}, Source{&errors_, &errors}, Source{&terminal_, &terminal}}) {
    if (*source.descriptor < 0) continue;
    sources.push_back(source);
    waits.push_back({*source.descriptor, POLLIN, 0});
  }
  if (waits.empty()) return false;
  if (::poll(waits.data(), waits.size(), static_cast<int>(timeout.count())) <= 0) return true;
  for (std::size_t i = 0; i < waits.size(); ++i) {
    if (waits[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t count = ::read(*sources[i].descriptor, buffer, sizeof buffer);
    // A terminal whose other side every holder closed reads EIO.
    if (count <= 0)
      ClosePipe(*sources[i].descriptor);
    else
      sources[i].text->append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

bool StartedProgram::ReadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Gather(std::min(left, std::chrono::milliseconds(50)))) break;
  }
  return done();
}

int StartedProgram::Wait(std::chrono::milliseconds limit) {
  CloseInput();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Every source ends when the program does: the test holds no writing end,
  // and a terminal whose other side is closed reads EIO.
  while (Gather(std::chrono::milliseconds(50))) {
    if (std::chrono::steady_clock::now() < deadline) continue;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    return -1;
  }
  int status = 0;
  ::waitpid(child_, &status, 0);
  child_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> VisibleLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string shown;
    std::size_t column = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] == '\r') {
        column = 0;
        continue;
      }
      if (column < shown.size())
        shown[column] = text[i];
      else
        shown += text[i];
      ++column;
    }
    shown.erase(shown.find_last_not_of(' ') + 1);
    lines.push_back(shown);
    start = end + 1;
  }
  return lines;
}

}  // namespace pairstat::testing
