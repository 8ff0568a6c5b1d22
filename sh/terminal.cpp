#include "sh/terminal.h"

#include <unistd.h>

#include "platform/interrupt.h"
#include "sh/signals.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

constexpr int kTerminal = STDIN_FILENO;

constinit pid_t orig_pgid = 0;      // the shell's group before job control
constinit pid_t orig_tty_pgid = 0;  // and the terminal's
constinit termios shell_modes{};

void ignore_stops(bool ignored) {
  set_signal_ignored(kTerminalOutput, ignored);
  set_signal_ignored(kTerminalStop, ignored);
}

bool has_own_group() { return manages_terminal() && shell.my_pgid != orig_pgid; }

}  // namespace

void take_terminal() {
  if (shell_flags.job_control) return;
  orig_pgid = shell.my_pgid;
  if (tcgetattr(kTerminal, &shell_modes) != 0 || (orig_tty_pgid = tcgetpgrp(kTerminal)) < 0) return;
  shell_flags.job_control = true;
  ignore_stops(true);
  if (shell.my_sid == shell.my_pgid) return;
  shell.my_pgid = shell.my_pid;
  rejoin_own_group();
}

void release_terminal() {
  if (!manages_terminal()) return;
  leave_own_group();
  shell.my_pgid = orig_pgid;
  ignore_stops(false);
  shell_flags.job_control = false;
}

bool manages_terminal() { return shell_flags.job_control && !shell_flags.forked; }

void leave_own_group() {
  if (!has_own_group()) return;
  tty_give_pgrp(orig_tty_pgid, shell.my_pgid);
  setpgid(0, orig_pgid);
}

void rejoin_own_group() {
  if (!has_own_group()) return;
  setpgid(0, shell.my_pgid);
  tty_give_pgrp(shell.my_pgid, orig_pgid);
}

// From the background this would only draw a TTOU, should that be trapped rather than ignored.
void tty_set_pgrp(pid_t group) {
  const SignalBlock block;
  tcsetpgrp(kTerminal, group);
}

pid_t tty_give_pgrp(pid_t group, pid_t expected) {
  const pid_t actual = tcgetpgrp(kTerminal);
  if (actual != expected) return actual;
  if (actual != group) tty_set_pgrp(group);
  return 0;
}

void adopt_terminal_modes() { tcgetattr(kTerminal, &shell_modes); }

termios suspend_terminal_modes() {
  termios job_modes = shell_modes;
  tcgetattr(kTerminal, &job_modes);
  tcsetattr(kTerminal, TCSANOW, &shell_modes);
  return job_modes;
}

// How a job is stopped is for the user to say, also while it is stopped: the shell's stop key and
// its choice of extended input processing go with the job's own modes.
void resume_terminal_modes(termios job_modes) {
  job_modes.c_lflag = (job_modes.c_lflag & ~tcflag_t{IEXTEN}) | (shell_modes.c_lflag & IEXTEN);
  job_modes.c_cc[VSUSP] = shell_modes.c_cc[VSUSP];
  tcsetattr(kTerminal, TCSADRAIN, &job_modes);
}

}  // namespace velmora::sh
