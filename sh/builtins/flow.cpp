// The builtins that decide what runs next.

#include <string>

#include "platform/signals.h"
#include "sh/accounting.h"
#include "sh/builtins/builtins.h"
#include "sh/command_loop.h"
#include "sh/control.h"
#include "sh/diagnostics.h"
#include "sh/evaluate.h"
#include "sh/exit.h"
#include "sh/jobs.h"
#include "sh/output.h"
#include "sh/program.h"
#include "sh/redirect.h"
#include "sh/search_path.h"
#include "sh/state.h"
#include "sh/traps.h"

namespace velmora::sh {
namespace {

// A count beyond the loops that there are leaves them all, even for continue.
void leave_loops(const Call& call, Jump::Kind kind) {
  // Outside any loop the operand is not even looked at.
  if (control.loop_depth == 0) return;
  const int count = call.operands.empty() ? 1 : parse_number(call.operands.front());
  if (count == 0) fatal_message(kShell, kBadNumber);
  // With two loops open, continue 5 becomes a Break of 2, while continue 2 keeps its kind.
  control.jump =
      count > control.loop_depth ? Jump{Jump::Break, control.loop_depth} : Jump{kind, count};
}

int status_operand(const Call& call) {
  // The default has to be last_status, because exit_status is set to 0 before the builtin starts.
  return call.operands.empty() ? shell.last_status : parse_number(call.operands.front());
}

// Does nothing when the check of the jobs says no. Traps are reset before the exec, since the new
// program must not start with the shell's handling of signals.
void replace_shell(Arguments argv) {
  if (!jobs_exit_check(ExitCheck::WarnOfAll)) return;
  reset_traps();
  try {
    exec_along_path(argv);
  } catch (const CommandAbandoned&) {
    interactive_setup();  // the shell stays after all, and wants its terminal back
    throw;
  }
}

void list_traps() {
  for (int signal = 0; signal < kSignalCount; ++signal) {
    // Only null means that there is no trap; an empty command is listed too.
    const char* const command = trap_command(signal);
    if (command != nullptr) out_string(formatted("%d%s%s\n", signal, kSeparator.get(), command));
  }
}

}  // namespace

void break_builtin(const Call& call) { leave_loops(call, Jump::Break); }

void continue_builtin(const Call& call) { leave_loops(call, Jump::Continue); }

void return_builtin(const Call& call) {
  if (control.function_call_depth == 0) {
    fatal_message(call.who, {":511", "Cannot return when not in function"});
  }
  shell.exit_status = status_operand(call);
  // This only records the jump. Nothing is unwound here, so the status must be set by now.
  control.jump = {Jump::Return};
}

void exit_builtin(const Call& call) {
  shell_flags.exiting = true;
  shell_exit(status_operand(call));
}

void eval_builtin(const Call& call) {
  if (call.operands.empty()) return;
  // Joins the operands with single spaces on the shell's stack and has the result parsed afresh,
  // so eval a 'b c' runs a with two arguments.
  stack_append(call.operands.front());
  for (const char* word : call.operands.subspan(1)) {
    stack_push(' ');
    stack_append(word);
  }
  eval_string(as_text(stack_commit()));
}

void dot_builtin(const Call& call) {
  if (call.operands.empty()) return;
  const std::string_view name = call.operands.front();
  for (ColonList directories(search_path_for(name)); const auto directory = directories.next();) {
    const std::string path = path_candidate(*directory, name);
    Descriptor file = open_heeding_signals(path.c_str(), O_RDONLY);
    // The first file that opens wins. One that cannot be opened only moves the search to the next
    // directory, and the error below comes when none is left.
    if (file) return eval_file(std::move(file), path);
  }
  fatal_error(kShell, name, kNotFound);
}

void exec_builtin(const Call& call) {
  clear_stdin_replaced();
  // Without operands, exec is there for its redirections, which run_builtin has already made to
  // last.
  if (!call.operands.empty()) {
    replace_shell(call.operands);
  } else if (!shell_flags.forked) {
    interactive_setup();
  }
}

// Passes argv with its own name in front, so the program login is what runs; exec passes only its
// operands.
void login_builtin(const Call& call) { replace_shell(call.argv); }

void newgrp_builtin(const Call& call) {
  if (shell_flags.restricted) fatal_error(call.who, call.name(), kRestricted);
  if (!jobs_exit_check(ExitCheck::WarnOfAll)) return;
  shell_flags.exiting = true;
  reset_traps();
  // Written before the exec, as a process that has become another program can no longer do it. The
  // record is written at most once, so a later call does no harm.
  acct_write();
  exec_along_path(call.argv);
}

void trap_builtin(const Call& call) {
  if (call.operands.empty()) return list_traps();
  // When the first operand is itself a signal there is no command, and all operands are signals to
  // reset: trap 2 15 resets two, while trap 'rm x' 2 sets one.
  const bool resets = signal_operand(call.operands.front()).has_value();
  const char* const command = resets ? nullptr : call.operands.front();
  for (const char* operand : call.operands.subspan(resets ? 0 : 1)) {
    const std::optional<int> signal = signal_operand(operand);
    // A trap on a memory fault is refused like an unknown signal.
    if (signal && signal != kMemoryFault) {
      set_trap(*signal, command);
    } else {
      builtin_message(call.who, {":506", "Bad trap"});
    }
  }
}

}  // namespace velmora::sh
