#include "sh/exit.h"

#include <unistd.h>

#include "platform/interrupt.h"
#include "platform/signals.h"
#include "sh/accounting.h"
#include "sh/here_document.h"
#include "sh/jobs.h"
#include "sh/memory.h"
#include "sh/output.h"
#include "sh/state.h"
#include "sh/traps.h"

namespace velmora::sh {
namespace {

// Whether an error at this point leads back to the command loop.
bool survives_errors() {
  return shell_flags.tty && !shell_flags.errexit && !shell_flags.forked && !shell_flags.exiting;
}

}  // namespace

void shell_exit(int status) {
  shell.exit_status = status;
  if (!survives_errors()) shell_finish();
  discard_output();
  throw CommandAbandoned{};
}

void shell_finish(int signal) {
  shell_flags.exiting = true;
  discard_output();
  stack_truncate(0);  // an error may have come in the middle of a word
  clear_interrupt();  // it has done its work, and must not cut the traps short as well
  run_exit_trap();
  remove_heredocs();
  acct_write();
  jobs_exit_check(ExitCheck::Silent);
  if (signal != 0) die_by_signal(host_signal(signal));
  _exit(shell.exit_status);
}

void abandon_command() { shell_exit(shell.exit_status != 0 ? shell.exit_status : kSigfail); }

}  // namespace velmora::sh
