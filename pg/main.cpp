// pg: shows files a screenful at a time on a terminal, and copies them through to anything else.

#include <unistd.h>

#include <algorithm>

#include "pg/input.h"
#include "pg/options.h"
#include "pg/pager.h"
#include "pg/screen.h"
#include "pg/signals.h"
#include "pg/status.h"
#include "platform/command.h"
#include "platform/message.h"

namespace velmora::pg {
namespace {

// Whether the input was read without a failure; reports one.
bool was_whole(const Input& input) {
  if (input.fault().empty()) return true;
  write_standard_error(diagnostic_prefix(Severity::Error) + input.fault());
  return false;
}

int end_it(Pager& pager, const Input* current) {
  pager.line.kill_line();
  if (!pager.terminal.finish()) pager.failed = true;
  if (current != nullptr && !was_whole(*current)) pager.failed = true;
  return pager.failed ? kTrouble : 0;
}

int page_files(const Options& options) {
  Pager pager(options);
  Inputs inputs;
  Input* input = nullptr;
  try {
    while (pager.fnum < std::ssize(options.fnames)) {
      input = inputs.checkf(options.fnames[static_cast<std::size_t>(pager.fnum)], true);
      pager.fnum += input != nullptr ? screen(pager, *input) : 1;
      if (input == nullptr || !was_whole(*input)) pager.failed = true;
    }
    input = nullptr;
  } catch (const Quit& quit) {
    pager.failed |= quit.failed;
  } catch (const Interrupt&) {
    // At the prompt, that is a way to leave like any other.
  }
  return end_it(pager, input);
}

void copy_files(const Options& options, int& status) {
  const bool pipe_named_again = std::ranges::count(options.fnames, kStandardInput) > 1;
  Inputs inputs;
  for (const std::string_view name : options.fnames) {
    Input* const input = inputs.checkf(name, pipe_named_again);
    if (input != nullptr) {
      const std::string header =
          options.fnames.size() > 1 ? formatted("::::::::::::::\n%s\n::::::::::::::\n", name) : "";
      if (!write_attentively(STDOUT_FILENO, header) || !input->copy_file(STDOUT_FILENO)) {
        fail(kTrouble, kWriteError, strerror(errno));
      }
    }
    if (input == nullptr || !was_whole(*input)) status = kTrouble;
  }
  if (close(STDOUT_FILENO) != 0 && errno != EBADF) fail(kTrouble, kWriteError, strerror(errno));
}

int run(Arguments arguments) {
  const Options options = parse_options(arguments);
  catch_interrupts();
  int status = 0;
  try {
    if (isatty(STDOUT_FILENO) != 0) return page_files(options);
    copy_files(options, status);
  } catch (const Interrupt&) {
    return kTrouble;  // half a copy must not pass for the whole
  }
  return status;
}

}  // namespace
}  // namespace velmora::pg

int main(int argc, char** argv) {
  return velmora::run_command({.name = "pg"}, argc, argv, velmora::pg::run);
}
