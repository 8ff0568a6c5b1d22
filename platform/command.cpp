/*
 * Runs a command inside a common frame: run_command sets up locale, catalog and label, and turns
 * an Exit or a lack of memory into an exit status. The usage functions end a command by throwing
 * Exit and count on that frame to catch it.
 */
#include "platform/command.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <new>
#include <string>

#include "platform/charset.h"

namespace velmora {

int run_command(const Command& command, int argc, char** argv, int (*run)(Arguments)) {
  try {
    set_locale(LC_ALL);
    setcat(command.catalog);
    setlabel(std::string("QV:").append(command.name));
    // With an argc of 0 there is no name to skip, and min keeps the span empty.
    return run(Arguments(argv + std::min(argc, 1), argv + argc));
  } catch (const Exit& exit) {
    return exit.status;
  } catch (const std::bad_alloc&) {
    pfmt(Severity::Error, kOutOfMemory, strerror(ENOMEM));
    return command.failure;
  }
}

std::string_view invoked_name() { return program_invocation_short_name; }

void fail_with_usage(int status, std::string_view usage) {
  pfmt(Severity::Action, usage);
  throw Exit{status};
}

void fail_incorrect_usage(int status, std::string_view usage) {
  pfmt(Severity::Error, kIncorrectUsage);
  fail_with_usage(status, usage);
}

}  // namespace velmora
