#include "pg/shell_escape.h"

#include <csignal>
#include <cstdlib>

#include "pg/signals.h"
#include "platform/message.h"
#include "platform/process.h"
#include "platform/root.h"

namespace velmora::pg {
namespace {

// False if no process could be had.
bool run_on_terminal(int terminal, const std::string& command) {
  const char* const chosen = std::getenv("SHELL");
  const std::string shell = chosen != nullptr ? chosen : root_path(kUserShell);
  const char* const argv[] = {shell.c_str(), "-c", command.c_str(), nullptr};

  const IgnoredSignal interrupt(SIGINT);
  const IgnoredSignal quit(SIGQUIT);
  const DefaultSuspend suspend;
  const std::optional<pid_t> child = start_program(
      argv[0], argv, {.input = terminal, .output = terminal, .default_signals = {SIGINT, SIGQUIT}});
  if (child) {
    wait_for(*child);
  } else if (errno == EAGAIN || errno == ENOMEM) {
    return false;
  } else {
    pfmt(Severity::Error, kCannotExecute, shell, strerror(errno));
  }
  return true;
}

}  // namespace

void shell_escape(Pager& pager, std::string_view typed, const std::string& command) {
  if (pager.options.rmode) {
    pfmt(Severity::Error, ":399:!command not allowed in restricted mode.\n");
    return;
  }
  Writer& out = pager.terminal.out();
  if (!pager.terminal.capabilities().hard_copy) out.write_line(typed);
  out.flush();
  if (run_on_terminal(pager.terminal.fd(), command)) {
    out.write_line("!");
  } else {
    error(pager, gettxt(":400", "fork() failed, try again later"));
  }
}

}  // namespace velmora::pg
