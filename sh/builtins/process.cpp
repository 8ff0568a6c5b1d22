// The builtins for what the shell's process passes on to its children, and gets back from them.

#include <sys/stat.h>
#include <sys/times.h>
#include <unistd.h>

#include <cerrno>

#include "sh/builtins/builtins.h"
#include "sh/diagnostics.h"
#include "sh/lookup.h"
#include "sh/output.h"
#include "sh/search_path.h"
#include "sh/state.h"
#include "sh/variables.h"
#include "sh/working_directory.h"

namespace velmora::sh {
namespace {

const char* cd_target(const Call& call) {
  if (call.operands.empty()) {
    const char* const home = special_variable(Special::Home).value;
    if (home == nullptr) fatal_message(call.who, {":514", "No home directory"});
    return home;
  }
  if (*call.operands.front() == '\0') fatal_message(call.who, {":520", "Null directory"});
  return call.operands.front();
}

bool says_where_it_starts(std::string_view path) {
  const std::string_view first = path.substr(0, path.find('/'));
  return path.starts_with('/') || first == "." || first == "..";
}

Text cd_failure(int error) {
  switch (error) {
    case ENOENT: return {":521", "Does not exist"};
    case EACCES: return kPermissionDenied;
    case ENOTDIR: return {"qvsyserr:23", "Not a directory"};
    case ENOLINK: return {":522", "Remote link inactive"};
    case EMULTIHOP: return {"qvsyserr:77", "Multihop attempted"};
    default: return {":505", "Bad directory"};
  }
}

void print_time(clock_t ticks) {
  constexpr long kMinute = 60;
  constexpr long kHour = 60 * kMinute;
  const long per_second = sysconf(_SC_CLK_TCK);
  // Half a second is added to round to the nearest second. At 100 ticks a second, 367050 ticks
  // give 3671 seconds, printed as 1h1m11s; below an hour the hours are left out, but the minutes
  // are printed even when 0.
  const long seconds = (ticks + per_second / 2) / per_second;
  if (seconds >= kHour) out_string(formatted("%d%s", seconds / kHour, Text{":561", "h"}.get()));
  out_string(formatted("%d%s%d%s", seconds % kHour / kMinute, Text{":562", "m"}.get(),
                       seconds % kMinute, Text{":563", "s"}.get()));
}

}  // namespace

void cd_builtin(const Call& call) {
  if (shell_flags.restricted) fatal_error(call.who, call.name(), kRestricted);
  const std::string_view target = cd_target(call);
  // An empty list stands for one empty place, so the target is then tried just as it was given.
  ColonList places(says_where_it_starts(target) ? "" : special_text(Special::Cdpath));
  int error = 0;
  while (const auto place = places.next()) {
    if (chdir(path_candidate(*place, target).c_str()) != 0) {
      // Saved at once, before a later call can change errno. If no place works, the error of the
      // last one tried is reported.
      error = errno;
      continue;
    }
    hash_mark_relative();
    // The new directory is shown only at a prompt and only when a nonempty CDPATH entry led there,
    // as the user did not type that part.
    if (!place->empty() && shell_flags.prompt) pwd_builtin(call);
    return;
  }
  fatal_error(call.who, target, cd_failure(error));
}

void pwd_builtin(const Call& call) {
  const std::string_view name = cwd_current();
  if (name.empty()) {
    // errno still comes from cwd_current here, so nothing that could change it may be put in
    // between.
    fatal_message(call.who, errno == ERANGE ? Text{":516", "Pwd too long"}
                                            : Text{":129", "Cannot determine current directory"});
  }
  out_line(name);
}

void umask_builtin(const Call& call) {
  if (!call.operands.empty()) {
    // The operand is octal: 022 gives 2 * 8 + 2 = 18, the write bits of group and others.
    umask(static_cast<mode_t>(parse_number(call.operands.front(), 8)));
    return;
  }
  // The mask can be read only by setting one, so it is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  out_string(formatted("%04o\n", mask));
}

void times_builtin(const Call&) {
  tms used{};
  times(&used);
  // These are the times of children that have been waited for, user time first and then system
  // time; the shell's own are not printed.
  print_time(used.tms_cutime);
  out_char(' ');
  print_time(used.tms_cstime);
  out_char('\n');
}

}  // namespace velmora::sh
