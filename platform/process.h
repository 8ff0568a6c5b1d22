// Starting programs and the system's shell, pipes to them, and how they ended.
//
// A function that fails leaves the reason in errno. The caller flushes its own output first.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace velmora {

// A wait status in the system's form, with the system's signal numbers.
class WaitStatus {
 public:
  static WaitStatus from_host(int status);

  // The exit code in bits 8 to 15; or the signal in bits 0 to 6 and 0x80 for a core; or 0x7f and
  // the signal that stopped the child in bits 8 to 15; or 0xffff for a child that was continued.
  int word() const { return word_; }

  bool succeeded() const { return word_ == 0; }
  bool exited() const { return (word_ & kSignalBits) == 0; }
  bool stopped() const { return (word_ & 0xff) == kSignalBits; }
  bool continued() const { return word_ == kContinued; }
  bool killed() const { return !exited() && !stopped() && !continued(); }
  bool dumped_core() const { return killed() && (word_ & kCoreBit) != 0; }
  int exit_code() const { return word_ >> 8; }
  int signal() const { return stopped() ? word_ >> 8 : word_ & kSignalBits; }

 private:
  static constexpr int kSignalBits = 0x7f;
  static constexpr int kCoreBit = 0x80;
  static constexpr int kContinued = 0xffff;

  explicit WaitStatus(int word) : word_(word) {}

  int word_;
};

// How a child differs from its parent. Caught signals get their default actions in any case.
struct ChildSetup {
  int input = -1;  // the descriptor that becomes its standard input, if not negative
  int output = -1;
  int error = -1;
  std::vector<int> default_signals = {};  // host signals that it shall not go on ignoring
  std::string script_shell = {};  // the host's path of a shell for scripts, if not the system's
  char* const* environment = nullptr;  // if not this process's own
};

// Starts a program; `argv` ends in a null pointer. Gives nothing if it could not be executed.
std::optional<pid_t> start_program(const char* path, const char* const* argv,
                                   const ChildSetup& setup = {});

// The same for `argv[0]`, sought along PATH (or the system's default) unless it holds a slash. An
// executable text file is run by the system's shell.
std::optional<pid_t> start_command(const char* const* argv, const ChildSetup& setup = {});

// Replaces this process by what start_command would start; returns only on failure.
void exec_command(const char* const* argv);

// The two names of the system's shell, under the root.
constexpr std::string_view kSystemShell = "/sbin/sh";
constexpr std::string_view kUserShell = "/usr/bin/sh";

// Starts `sh -c command`.
std::optional<pid_t> start_shell(std::string_view shell, const char* command,
                                 const ChildSetup& setup = {});

// Waits for the end of a child, whatever signals arrive.
std::optional<WaitStatus> wait_for(pid_t child);

// Runs `sh -c command` to its end, ignoring interrupt and quit meanwhile.
std::optional<WaitStatus> run_shell(std::string_view shell, const char* command,
                                    ChildSetup setup = {});

enum class PipeDirection { ToChild, FromChild };

struct ShellPipe {
  Descriptor pipe;  // this side's end; close it before waiting
  pid_t child;
};

// Starts `sh -c command` with a pipe as its standard input or output.
std::optional<ShellPipe> open_shell_pipe(std::string_view shell, const char* command,
                                         PipeDirection direction, ChildSetup setup = {});

}  // namespace velmora
