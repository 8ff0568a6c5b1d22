#include "sh/traps.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/signals.h"
#include "sh/control.h"
#include "sh/evaluate.h"
#include "sh/memory.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

constinit std::array<const char*, kSignalCount> trap_commands{};

const char*& slot_of(int signal) { return trap_commands[static_cast<std::size_t>(signal)]; }

bool runs_something(const char* command) { return command != nullptr && *command != '\0'; }

// The text is copied, since the command may change its own trap. A break or return that is under
// way waits, or it would skip the command; one that the command itself asks for replaces it.
void run_trap(int signal) {
  const StackScope scope;
  const char* const command = stack_strdup(slot_of(signal));
  if (signal == kExitTrap) set_trap(signal, nullptr);

  const int status = shell.exit_status;
  const Jump waiting = std::exchange(control.jump, {});
  shell.last_status = status;
  eval_string(command);
  if (!control.jump) control.jump = waiting;
  set_status(status);
}

}  // namespace

const char* trap_command(int signal) { return slot_of(signal); }

void set_trap(int signal, const char* command) {
  const Trap trap = command == nullptr ? Trap::None : *command == '\0' ? Trap::Ignore : Trap::Catch;
  if (signal == kExitTrap || set_signal_trap(signal, trap)) {
    replace_string(slot_of(signal), command);
  }
}

bool has_trap_commands() { return std::ranges::any_of(trap_commands, runs_something); }

void reset_traps() {
  for (int signal = 0; signal < kSignalCount; ++signal) {
    if (runs_something(slot_of(signal))) set_trap(signal, nullptr);
  }
  set_signal_ignored(kTerminate, false);
}

void run_trapped_signals() {
  while (const int signal = take_trapped_signal()) {
    if (slot_of(signal) != nullptr) run_trap(signal);
  }
}

void run_exit_trap() {
  if (slot_of(kExitTrap) != nullptr) {
    run_trap(kExitTrap);
  } else {
    run_pending_traps();
  }
}

}  // namespace velmora::sh
