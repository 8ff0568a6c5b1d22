/*
 * Runs the shell's input command by command, from a string, standard input or a file. Each turn
 * resets what the last command left, prompts if interactive, parses one command and runs it. For
 * files and standard input, an abandoned command comes back as an exception to command_loop, which
 * starts again with a fresh source or, for a profile, gives up the rest. The descriptor must be
 * recorded before interactive_setup, which decides from it whether to prompt.
 */
#include "sh/command_loop.h"

#include <unistd.h>

#include <algorithm>

#include "platform/message.h"
#include "sh/control.h"
#include "sh/depth.h"
#include "sh/execute.h"
#include "sh/exit.h"
#include "sh/input.h"
#include "sh/jobs.h"
#include "sh/mail.h"
#include "sh/output.h"
#include "sh/parser.h"
#include "sh/state.h"
#include "sh/terminal.h"
#include "sh/traps.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

constexpr long kLargestOpenMax = 1024;  // a larger table would be copied by every fork

constinit int input_fd = -1;  // of the outermost source; negative for a string

void prompt() {
  clear_interrupt();
  check_mail();
  run_pending_traps();
  print_string(special_text(Special::Ps1));
}

// False at the end of the input.
bool run_next_command(InputSource& input) {
  stack_release(nullptr);
  stack_trim();
  // A jump left over would make the next command be skipped.
  control.jump = {};
  shell.last_status = shell.exit_status;
  if (shell_flags.prompt && !input.at_end()) prompt();

  // One character is read ahead to find the end before parsing, and is put back if there is one.
  const char first = input.read_char();
  if (input.at_end()) {
    if (jobs_exit_check(ExitCheck::WarnOfStopped)) return false;
    // The check can refuse to end because of stopped jobs; the end mark is then cleared and
    // reading goes on.
    input.set_at_end(false);
    return true;
  }
  input.push_back(first);

  ParseTree tree;
  parse_line(input, tree);
  if (tree.root == nullptr && shell_flags.tty) {
    jobs_report();
  } else {
    run_node(tree.root);
  }
  // The next turn then neither prompts nor parses.
  if (shell_flags.one_command) input.set_at_end(true);
  return true;
}

void command_loop(InputFile file, Errors errors) {
  input_fd = file.fd;
  file.role = InputRole::Outermost;
  if (shell_flags.one_command) file.read_size = 1;  // what follows the command is not the shell's
  interactive_setup();
  // Makes an error in a profile come back to this loop; run_command_file clears the flag
  // afterwards.
  if (errors == Errors::EndProfile) shell_flags.tty = true;
  for (;;) {
    try {
      InputSource input(file);  // after an error, what was read ahead is dropped
      while (run_next_command(input)) continue;
      return;
    } catch (const CommandAbandoned&) {
      clear_interrupt();
      // Undoes the lower stack limit that too_deep sets to make room for its report.
      measure_stack();
      if (errors == Errors::EndProfile) break;
    }
  }
  jobs_exit_check(ExitCheck::Silent);
}

// The low numbers are the commands' to use.
Descriptor move_fd_cloexec(Descriptor file) {
  // With 4096 descriptors allowed this gives 1023. If the limit is unknown, -1 leads to -2, dup3
  // fails and the file keeps its number.
  const auto highest = static_cast<int>(std::min(sysconf(_SC_OPEN_MAX), kLargestOpenMax)) - 1;
  if (file.get() == highest || dup3(file.get(), highest, O_CLOEXEC) < 0) return file;
  return Descriptor(highest);
}

}  // namespace

void run_command_string(std::string_view commands) {
  input_fd = -1;
  interactive_setup();
  InputSource input(commands, InputRole::Outermost);
  while (run_next_command(input)) continue;
}

void run_standard_input() {
  command_loop({.fd = STDIN_FILENO, .name = kStandardInputName}, Errors::EndShell);
}

void run_command_file(Descriptor file, std::string_view name, Errors errors) {
  file = move_fd_cloexec(std::move(file));
  command_loop({.fd = file.get(), .name = name, .read_size = kFileReadSize}, errors);
  shell_flags.tty = false;  // there is no loop to go back to any more
}

void interactive_setup() {
  shell_flags.prompt =
      input_fd >= 0 && (shell_flags.interactive ||
                        (!shell_flags.one_command && isatty(input_fd) && isatty(STDERR_FILENO)));
  if (!shell_flags.prompt) return;
  shell_flags.tty = true;
  set_var_default(Special::Ps1, geteuid() == 0 ? "# " : "$ ");
  set_var_default(Special::Ps2, "> ");
  // Any flag on MAILPATH makes it win over MAIL, even if its value is empty.
  const bool has_list = special_variable(Special::Mailpath).var_flags != VarFlags{};
  set_mail_list(special_text(has_list ? Special::Mailpath : Special::Mail));
  take_terminal();
  set_signal_ignored(kTerminate, true);
}

}  // namespace velmora::sh
