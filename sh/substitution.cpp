// Command substitution: the part of sh/evaluate.h that starts a process. It has a file of its own
// so that the fuzz targets, which link the shell's code, can put a harmless one in its place.

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/process.h"
#include "sh/evaluate.h"
#include "sh/exit.h"
#include "sh/fork.h"
#include "sh/input.h"
#include "sh/memory.h"
#include "sh/parser.h"
#include "sh/redirect.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

int wait_for_status(pid_t child) {
  int host_status = 0;
  despite_signals([&] { return waitpid(child, &host_status, 0); }, poll_signals);
  const WaitStatus status = WaitStatus::from_host(host_status);
  return status.killed() ? kSignalStatus + status.signal() : status.exit_code();
}

}  // namespace

std::string command_subst(std::string_view text) {
  const ItemSetAside word;
  InputSource commands(text);
  ParseTree tree;  // stays to the end, since its here-documents must outlast the child
  parse_all(commands, tree);
  Pipe pipe = checked_pipe();
  const pid_t child = fork_substitution(tree.root, pipe);
  pipe.write_end.reset();
  word.resume();

  std::string output;
  InputSource source({.fd = pipe.read_end.get(), .name = text, .read_size = kFileReadSize});
  for (std::string_view piece; !(piece = source.read_piece()).empty();) output += piece;
  pipe.read_end.reset();

  set_status(wait_for_status(child));
  if (shell.exit_status != 0 && errexit_applies()) shell_exit(shell.exit_status);
  return output;
}

}  // namespace velmora::sh
