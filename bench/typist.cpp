// Runs a program with a pseudo-terminal as its output and controlling terminal, types keys on it,
// and throws away what appears. Standard input is passed on as it is.
//
//   typist KEYS PROGRAM [ARG...]

#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/descriptor.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  using namespace velmora;
  if (argc < 3) return EXIT_FAILURE;
  const Descriptor input(dup(STDIN_FILENO));
  const winsize size{.ws_row = 24, .ws_col = 80};
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    dup2(input.get(), STDIN_FILENO);
    setenv("TERM", "ansi", 1);
    execv(argv[2], argv + 2);
    _exit(EXIT_FAILURE);
  }
  if (child < 0 || !write_all(terminal, argv[1])) return EXIT_FAILURE;
  for (char shown[4096]; read_some(terminal, shown) > 0;) continue;
  const std::optional<WaitStatus> status = wait_for(child);
  return status && status->succeeded() ? EXIT_SUCCESS : EXIT_FAILURE;
}
