// Runs a program with a time limit and a clean environment, on pipes or on a pseudo-terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmora::test {

// The user for a run without root's rights: nobody, or whoever runs the tests if that is not root.
uid_t ordinary_user();

// The status of a program that was ended by this signal of the host.
constexpr int killed_by(int signal) { return -signal; }

struct Invocation {
  // The first word names one of Velmora's commands, unless it holds a slash.
  std::vector<std::string> argv;
  std::string argv0;  // the name that it is started under, if not the first word
  // Beside or in place of PATH (Velmora's commands alone), HOME (the current directory) and TZ
  // (UTC). A name without '=' is taken out.
  std::vector<std::string> env;
  std::optional<uid_t> user;  // with the group of the same number
  // All three standard descriptors are a controlling terminal of 24 rows and 80 columns, and all
  // that appears on it, echo included, is the outcome's `out`.
  bool terminal = false;
  std::string in;                 // sent through the pipe, or typed
  std::string in_file;            // standard input is this file instead
  std::string out_file;           // standard output is this file instead
  std::function<void()> prepare;  // called in the child just before the exec
};

struct Outcome {
  std::string out;
  std::string err;
  int status = 0;
};

// A running program, to talk to. A wait that exceeds the time limit throws, which fails the test.
class Process {
 public:
  explicit Process(const Invocation& invocation);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();  // kills the program if it still runs

  pid_t pid() const { return pid_; }

  // Whether it is blocked in a system call that a signal can end.
  bool asleep() const;

  void send(std::string_view text);
  void signal(int host_signal) const;

  // Waits for the text on standard output; gives all since the last such wait, through the text.
  std::string expect(std::string_view text) { return expect_on(out_, text); }
  std::string expect_error(std::string_view text) { return expect_on(err_, text); }

  // Waits for something that shows in no output, such as a file appearing.
  void wait_until(const std::function<bool()>& condition);

  // Waits for the program's end and gives all of its output. `finish` ends piped input first.
  Outcome wait();
  Outcome finish();

  // Of the terminal, also after the program's end.
  termios modes() const;
  void resize(unsigned short rows, unsigned short columns) const;

 private:
  struct Stream {
    Descriptor fd;
    std::string text;
    std::size_t seen = 0;

    bool read();
  };

  void open_terminal();
  std::string expect_on(Stream& stream, std::string_view text);
  void pump(std::string_view awaited);

  pid_t pid_ = 0;
  std::optional<int> status_;
  Descriptor exit_notice_;
  Descriptor terminal_;  // the program's side
  Descriptor in_;
  std::string unsent_;
  Stream out_;
  Stream err_;
  std::chrono::steady_clock::time_point deadline_;
};

inline Outcome run(const Invocation& invocation) { return Process(invocation).finish(); }

}  // namespace velmora::test
