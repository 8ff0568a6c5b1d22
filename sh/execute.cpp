/*
 * Runs a parsed tree by recursion: run_node picks the run overload for the node's form, and the
 * overloads call run_node for their parts. Execution travels down and tells whether the process
 * may be given up to the command; the status comes back in shell.exit_status. A break, continue or
 * return is left in control.jump, and while it is set run_node skips its node, so control falls
 * back to the loop or function that clears it.
 */
#include "sh/execute.h"

#include <string>

#include "sh/builtins/builtins.h"
#include "sh/control.h"
#include "sh/depth.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/expand.h"
#include "sh/fork.h"
#include "sh/glob.h"
#include "sh/jobs.h"
#include "sh/lookup.h"
#include "sh/output.h"
#include "sh/positional.h"
#include "sh/program.h"
#include "sh/redirect.h"
#include "sh/state.h"
#include "sh/traps.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

// For a part after which this process still has work, so last_in_child must stay false.
constexpr Execution kInnerPart{.part_of_job = true};

Execution not_last(Execution how) { return {.part_of_job = how.part_of_job}; }
Execution last_part(Execution how) { return {how.last_in_child, true}; }

bool succeeds(const Node* condition) {
  const Scoped tested(shell_flags.in_condition, true);
  return run_node(condition, kInnerPart) == 0;
}

// Simple commands.

void trace_command(Arguments argv) {
  std::string line = "+ ";
  for (const char* word : argv) line.append(word).push_back(' ');
  print_string(line + '\n');
}

Text why_unknown(Access reason) {
  if (reason == Access::NotFound) return kNotFound;
  return reason == Access::NotAProgram ? kCannotExecute : Text{":515", "Execute permission denied"};
}

void call_function(const SimpleCommand& command, Arguments argv, Execution how) {
  // Shared ownership keeps the tree alive if the body redefines the function while it runs.
  const std::shared_ptr<const ParseTree> body = var_lookup(argv.front()).function;
  const Scoped depth(control.function_call_depth, control.function_call_depth + 1);
  const TemporaryRedirections redirections(command.redirections);
  const Scoped parameters(positional(), Positional{argv.subspan(1)});
  run_node(body->root, how);
  // The call takes whatever jump is left, so neither a return nor a break in the body reaches a
  // loop around the call.
  control.jump = {};
}

// Whether a child would have nothing to do before it executes the program. Those of an interactive
// shell always have: their signals and their process group.
bool needs_no_preparation(const SimpleCommand& command, Execution how) {
  // With last_in_child no further child is wanted: this process can become the program itself.
  return command.redirections.empty() && command.assignments.empty() && !how.last_in_child &&
         !shell_flags.tty;
}

// Without words there are only redirections, which are tried in a child all the same.
void run_program(const SimpleCommand& command, Arguments argv, int position, Execution how) {
  if (needs_no_preparation(command, how)) {
    if (const auto child = spawn_program(argv, position)) return attend_to_child(*child);
  }
  if (!enter_child(Node{command}, how)) return;
  set_interrupts_fatal(true);
  setup_redirections(command.redirections);
  if (argv.empty() || shell_flags.no_execute) shell_finish();
  assign_list(command.assignments, Export::Yes);
  exec_along_path(argv, position);
}

void run(const SimpleCommand& command, Execution how) {
  // Cleared before any expansion, because a substitution sets it: an assignment from the output of
  // false has no words to run, and so ends with status 1.
  shell.exit_status = 0;
  // Words are expanded before the assignments are made, so A=1 echo $A prints the old value of A.
  const Arguments argv = expand_args(command.arguments);
  const Meaning meaning =
      argv.empty() ? Meaning{} : lookup_command(argv.front(), CountHit::Yes, command.assignments);
  // For a program the assignments are left to run_program, which makes them in the child; this
  // shell's variables stay as they were.
  if (argv.empty() || meaning.kind == Meaning::IsBuiltin) {
    assign_list(command.assignments, Export::No);
    set_ctype_locale();
  }
  if (argv.empty() || shell_flags.no_execute) {
    if (command.redirections.empty()) return run_pending_traps();
    return run_program(command, argv, 0, how);
  }

  if (shell_flags.trace) trace_command(argv);
  if (meaning.kind == Meaning::IsProgram) return run_program(command, argv, meaning.position, how);
  set_interrupts_fatal(shell_flags.restarted);  // this process stays a shell after all
  if (meaning.kind == Meaning::IsBuiltin) {
    run_builtin(*meaning.builtin, argv, command);
    jobs_report();
  } else if (meaning.kind == Meaning::IsFunction) {
    call_function(command, argv, how);
  } else {
    builtin_error(kShell, argv.front(), why_unknown(meaning.reason));
  }
}

// Commands in processes of their own.

void run(const Fork& fork, Execution how) { run_fork(fork, how); }

void run(const PipeNode& pipe, Execution how) { run_pipe(pipe, how); }

// Ends the process after the body, so it must run where nothing else is left to do.
void run(const Subshell& subshell, Execution how) {
  shell_flags.child = false;
  run_node(subshell.body, how);
  shell_finish();
}

// Lists and choices.

void run(const List& list, Execution how) {
  for (const Node* const& command : list.commands) {
    // Only the last command may take the process over; after an earlier one the rest of the list
    // would be lost.
    run_node(command, &command == &list.commands.back() ? how : not_last(how));
    if (control.jump) break;
  }
}

void run(const AndOr& pair, Execution how) {
  // In false && b, on_success is true but the left side fails, so b is skipped and the status
  // stays 1. In false || b both sides of the comparison are false, and b runs.
  if (succeeds(pair.left) == pair.on_success) run_node(pair.right, last_part(how));
}

void run(const If& choice, Execution how) {
  const Node* const part = succeeds(choice.condition) ? choice.then_part : choice.else_part;
  if (part != nullptr) {
    run_node(part, last_part(how));
  } else if (!control.jump) {
    // Without a branch to run, the status of the failed condition must not become that of the
    // whole.
    shell.exit_status = 0;
  }
}

void run(const Case& choice, Execution) {
  const std::string_view subject = expand_trimmed(choice.subject);
  for (const CaseItem& item : choice.items) {
    for (const std::string_view pattern : item.patterns) {
      // Patterns are expanded one at a time and keep their quote marks; substitutions in those
      // after the first match never run.
      if (!case_matches(subject, expand_string(pattern))) continue;
      run_node(item.body, kInnerPart);
      return;
    }
  }
}

// Loops.

// At the end of a round: takes a jump that is meant for this loop, and passes any other on.
bool goes_round_again() {
  Jump& jump = control.jump;
  if (!jump) return true;
  // With continue 2, the inner loop counts 2 down to 1 and ends with the jump still set; the outer
  // one reaches 0, clears it and goes round.
  if (jump.kind == Jump::Return || --jump.break_count > 0) return false;
  return std::exchange(jump, {}).kind == Jump::Continue;
}

void run(const While& loop, Execution) {
  const Scoped depth(control.loop_depth, control.loop_depth + 1);
  int status = 0;
  do {
    // A jump made in the condition must not leave here, or it would stay set: run_node skips the
    // body, and goes_round_again deals with the jump.
    if (succeeds(loop.condition) != loop.on_success && !control.jump) break;
    status = run_node(loop.body, kInnerPart);
  } while (goes_round_again() && !shell_flags.no_execute);  // no condition changes under option n
  shell.exit_status = status;
}

void run(const For& loop, Execution) {
  VarNode& variable = var_lookup(loop.name);
  // The list is settled before the first round, so a body that replaces the positional parameters
  // does not change it.
  const Positional list = loop.words.empty() ? positional() : Positional{expand_args(loop.words)};
  const Scoped depth(control.loop_depth, control.loop_depth + 1);
  for (const char* word : list.words) {
    set_var_value(variable, word);
    run_node(loop.body, kInnerPart);
    if (!goes_round_again()) break;
  }
}

void run(const FunctionDefinition& function, Execution) {
  define_function(function.name, *function.body);
  shell.exit_status = 0;
}

}  // namespace

int run_node(const Node* tree, Execution how) {
  check_depth();
  check_interrupt();
  const StackScope scope;
  // An empty tree, or one skipped because of a jump, leaves the status as it was.
  if (tree != nullptr && !control.jump) {
    std::visit([how](const auto& form) { run(form, how); }, tree->form);
  }
  shell.last_status = shell.exit_status;
  check_interrupt();
  return shell.exit_status;
}

}  // namespace velmora::sh
