// The ways out of a command and out of the shell.
#pragma once

#include "sh/signals.h"

namespace velmora::sh {

constexpr int kFailure = 1;
constexpr int kSyntaxFailure = 2;
constexpr int kSignalStatus = 128;  // plus the number of the signal that ended a child
constexpr int kSigfail = 2000;      // of a command that an interrupt has cut short

// Thrown to the command loop. Never in a forked child, so none unwinds into its parent's code.
struct CommandAbandoned {};

// The error exit: back to the command loop if the shell survives errors, else out of the shell.
[[noreturn]] void shell_exit(int status);

// The exit path, through which every end of the shell passes: the EXIT trap, temporary files,
// accounting, the terminal. The process then ends by `signal`, or with the current status.
[[noreturn]] void shell_finish(int signal = 0);

// The error exit for an interrupt.
[[noreturn]] void abandon_command();

inline void check_interrupt() {
  if (interrupt_pending()) [[unlikely]] {
    abandon_command();
  }
}

}  // namespace velmora::sh
