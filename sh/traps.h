// The commands that are attached to signals and to the shell's end.
#pragma once

#include "sh/signals.h"

namespace velmora::sh {

// Null without a trap; empty for a signal that is trapped to be ignored.
const char* trap_command(int signal);

// A null command removes the trap. Nothing happens to a signal that was ignored at the start.
void set_trap(int signal, const char* command);

// Whether any trap has a command to run, which the shell must then outlive its children for.
bool has_trap_commands();

// For a new process or program: removes the traps but those that ignore, and undoes an interactive
// shell's deafness to TERM.
void reset_traps();

void run_trapped_signals();

// Runs the commands of the trapped signals that have arrived. They leave $? as it was.
inline void run_pending_traps() {
  if (trap_pending()) [[unlikely]] {
    run_trapped_signals();
  }
}

// Runs the EXIT trap, once; or, if there is none, the pending traps.
void run_exit_trap();

}  // namespace velmora::sh
