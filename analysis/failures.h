#pragma once
// The failures a command can raise. Each carries the message the user sees;
// the core never catches them.

#include <stdexcept>
#include <string>
#include <string_view>

namespace pairstat {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input/output failure with its error code; the message comes from the
// code ("File not found" for 2, "I/O error 32" for a code not in the table).
class EInOutError : public Failure {
 public:
  explicit EInOutError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// A text that is not a number. The line is kept as read (raw bytes); the
// message shows it as UTF-8.
class EConvertError : public Failure {
 public:
  explicit EConvertError(std::string_view line);
  const std::string& line() const { return line_; }

 private:
  std::string line_;
};

class EMathError : public Failure {
 public:
  using Failure::Failure;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// Throws EInvalidOp for an invalid operation, else EOverflow; out of line,
// so that the checks around every operation of the estimates stay small.
[[noreturn]] void ThrowFloatingPointFault(bool invalidOperation);

// The message as a failure box shows it: a full stop is appended when the
// last character has a greater code than "." ("File not found" ->
// "File not found."; "Done." and "" stay as they are).
std::string WithFinalFullStop(std::string message);

}  // namespace pairstat
