/*
 * Finds builtins by name and runs them with their redirections. run_builtin applies the
 * redirections and passes on to `call`, which sets the starting status, runs the function and
 * flushes its output. Pending traps come last, when temporary redirections are over. The shared
 * `shell` state carries the exit status from the function to whoever asked for it.
 */
#include "sh/builtins/builtins.h"

#include <algorithm>

#include "platform/number.h"
#include "platform/signals.h"
#include "sh/diagnostics.h"
#include "sh/output.h"
#include "sh/redirect.h"
#include "sh/state.h"
#include "sh/traps.h"

namespace velmora::sh {
namespace {

// Must stay sorted by byte value, punctuation before letters. A third member replaces the name in
// messages, so that `[` complains as test. Where one function serves two names, it can tell them
// apart by Call::name().
constexpr Builtin kBuiltins[] = {
    {".", dot_builtin},          {":", [](const Call&) {}},      {"[", test_builtin, "test"},
    {"bg", fg_bg_builtin},       {"break", break_builtin},       {"cd", cd_builtin},
    {"chdir", cd_builtin, "cd"}, {"continue", continue_builtin}, {"echo", echo_builtin},
    {"eval", eval_builtin},      {"exec", exec_builtin},         {"exit", exit_builtin},
    {"export", export_builtin},  {"fg", fg_bg_builtin},          {"getopts", getopts_builtin},
    {"hash", hash_builtin},      {"jobs", jobs_builtin},         {"kill", kill_builtin},
    {"login", login_builtin},    {"logout", exit_builtin},       {"newgrp", newgrp_builtin},
    {"pwd", pwd_builtin},        {"read", read_builtin},         {"readonly", readonly_builtin},
    {"return", return_builtin},  {"set", set_builtin},           {"shift", shift_builtin},
    {"stop", stop_builtin},      {"suspend", suspend_builtin},   {"test", test_builtin},
    {"times", times_builtin},    {"trap", trap_builtin},         {"type", type_builtin},
    {"ulimit", ulimit_builtin},  {"umask", umask_builtin},       {"unset", unset_builtin},
    {"wait", wait_builtin},
};

// find_builtin searches by halves and would miss names that are out of order.
static_assert(std::ranges::is_sorted(kBuiltins, {}, &Builtin::name));

void call(const Builtin& builtin, Arguments argv, const SimpleCommand& command) {
  // After set -- `command`, scripts ask $? how the command did.
  if (builtin.run != set_builtin) shell.exit_status = 0;
  builtin.run({builtin.label, argv, argv.subspan(1), !command.assignments.empty()});
  // Flushed here, while the redirections still hold, so that the output goes where the command
  // sent it and a write error counts against this builtin.
  if (const int error = finish_output()) {
    print_message(builtin.label, Severity::Error, message_text(kWriteError, strerror(error)));
    fail_builtin();
  }
}

}  // namespace

const Builtin* find_builtin(std::string_view name) {
  const Builtin* const found = std::ranges::lower_bound(kBuiltins, name, {}, &Builtin::name);
  // The search gives the first name not less than the one wanted, which may be a different name or
  // the end.
  return found != std::end(kBuiltins) && found->name == name ? found : nullptr;
}

void run_builtin(const Builtin& builtin, Arguments argv, const SimpleCommand& command) {
  // The redirections of exec are to last, so they are made on the shell itself; those of other
  // builtins last as long as the object below.
  if (command.redirections.empty() || builtin.run == exec_builtin) {
    setup_redirections(command.redirections);
    call(builtin, argv, command);
  } else {
    const TemporaryRedirections redirections(command.redirections);
    call(builtin, argv, command);
  }
  run_pending_traps();
}

std::optional<int> signal_operand(std::string_view text) {
  const std::optional<unsigned> number = parse_integer<unsigned>(text);
  // A number out of range is not refused at once but looked up as a name.
  return number && *number < kSignalCount ? static_cast<int>(*number) : signal_named(text);
}

}  // namespace velmora::sh
