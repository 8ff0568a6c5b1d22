// The builtins that list, continue, wait for and signal jobs and processes.

#include <algorithm>
#include <csignal>
#include <limits>
#include <string>

#include "platform/number.h"
#include "platform/options.h"
#include "platform/signals.h"
#include "sh/builtins/builtins.h"
#include "sh/diagnostics.h"
#include "sh/evaluate.h"
#include "sh/jobs.h"
#include "sh/output.h"
#include "sh/signals.h"
#include "sh/state.h"
#include "sh/terminal.h"

namespace velmora::sh {
namespace {

constexpr Text kBadSignal{":488", "Bad signal"};

void require_job_control(const Call& call) {
  if (!job_control_in_force()) fatal_message(call.who, {":528", "No job control"});
}

// Replaces each word that begins with % by the process id of that job, then evaluates the whole as
// a command. If job 1 has process 1234, jobs -x kill %1 runs kill 1234. The words are joined by
// spaces and parsed again.
void run_with_process_ids(const Call& call, Arguments words) {
  std::string command;
  for (const char* word : words) {
    command += *word == '%' ? std::to_string(numbered_job(call.who, word).pid) : word;
    command += ' ';
  }
  eval_string(command);
}

void list_jobs(const Call& call, Arguments specs, JobFields fields) {
  // Polled first, so that the states printed are current.
  jobs_poll();
  for (const char* spec : specs) out_string(job_print(numbered_job(call.who, spec), fields));
  if (!specs.empty()) return;
  for (Job& job : jobs_by_number()) {
    // Number 0 marks an entry that is not a numbered job.
    if (job.number != 0) out_string(job_print(job, fields));
  }
}

void list_signals() {
  constexpr int kNamesInALine = 10;
  for (int signal = 1; signal < kSignalCount; ++signal) {
    // On a terminal, signals 10, 20 and so on end a line, as does the last one; elsewhere each
    // name has its own line.
    const bool ends_line = signal % kNamesInALine == 0 || signal == kSignalCount - 1;
    out_string(signal_name(signal));
    out_char(shell_flags.tty && !ends_line ? '\t' : '\n');
  }
}

// The id stays positive even for a group. Only recipient_of gives it the sign that kill expects,
// so other code can compare ids directly.
struct Target {
  pid_t id;
  bool group;
};

std::optional<Target> target_named(const Call& call, std::string_view operand) {
  // A job is signalled as a whole process group, not just its first process.
  if (operand.starts_with('%')) return Target{numbered_job(call.who, operand).pgid, true};
  const bool group = operand.starts_with('-');
  std::string_view digits = operand.substr(group ? 1 : 0);
  if (!isnumber(digits)) return std::nullopt;
  // A number that no process can have must not wrap round to one that some has.
  const auto id = static_cast<pid_t>(
      std::min<std::int64_t>(take_digits(digits), std::numeric_limits<pid_t>::max()));
  // As with the system call, 0 means the shell's own group. It is resolved here, so that the
  // checks in job_signal see a real id.
  return id == 0 ? Target{shell.my_pgid, true} : Target{id, group};
}

Text kill_failure(int error, Target target) {
  if (error == EPERM) return kPermissionDenied;
  if (error == EINVAL) return kBadSignal;
  return target.group ? Text{":534", "No such process group"}
                      : Text{"qvsyserr:6", "No such process"};
}

// Nobody would be there to continue it.
bool is_login_shell(Target target) {
  // True for the session leader's id, and for the shell's own process id when its group is the one
  // that leads the session.
  return target.id == shell.my_sid || (target.id == shell.my_pid && shell.my_pgid == shell.my_sid);
}

// As `kill` takes it. The shell's own group may be number 1, and -1 would mean every process.
pid_t recipient_of(Target target) {
  if (!target.group) return target.id;
  return target.id == shell.my_pgid ? 0 : -target.id;
}

// Resolves the operand and makes its checks before any signal is sent, then reports a failure of
// kill. kill, stop and suspend all end here.
void job_signal(const Call& call, int signal, std::string_view operand) {
  const std::optional<Target> target = target_named(call, operand);
  if (!target) return builtin_message(call.who, {":489", "Invalid ID"});
  if (signal == kStop && is_login_shell(*target)) {
    return builtin_message(call.who, {":538", "Cannot stop login shell"});
  }

  // The shell that started this one knows it by the group that it was started in.
  const bool stops_itself = signal == kStop && target->id == shell.my_pgid;
  if (stops_itself) leave_own_group();
  const pid_t recipient = recipient_of(*target);
  // errno is saved at once, because rejoin_own_group may change it before the message is chosen.
  const int error = kill(recipient, host_signal(signal)) == 0 ? 0 : errno;
  if (error == 0 && signal == kTerminate) kill(recipient, SIGCONT);  // it may be stopped
  if (stops_itself) rejoin_own_group();
  if (error != 0) builtin_message(call.who, kill_failure(error, *target));
}

}  // namespace

void jobs_builtin(const Call& call) {
  require_job_control(call);
  OptionParser options(call.operands, "lpx");
  options.keep_quiet();
  const char option = options.getopt();
  // At most one option is allowed, so both -lp and -l -p give the usage message.
  const bool has_second = option != OptionParser::kEnd && options.getopt() != OptionParser::kEnd;
  if (options.failed() || has_second) {
    return usage_error(call.who, {":532", "jobs [ [ -l | -p ] [ id ... ] | -x cmd ]"});
  }
  if (option == 'x') return run_with_process_ids(call, options.operands());

  JobFields fields{.number = true, .mark = true, .status = true, .command = true};
  if (option == 'l') fields.pid = fields.wd = true;
  // -l adds to the usual fields, but -p replaces them all and leaves bare process ids.
  if (option == 'p') fields = {.pid = true};
  list_jobs(call, options.operands(), fields);
}

void fg_bg_builtin(const Call& call) {
  require_job_control(call);
  // The one function serves both names, and the name it was called by decides.
  const bool foreground = call.name() == "fg";
  for (const char* spec : call.operands) job_restart(numbered_job(call.who, spec), foreground);
  if (!call.operands.empty()) return;
  Job* const job = current_numbered_job();
  if (job == nullptr) fatal_message(call.who, {":535", "No current job"});
  job_restart(*job, foreground);
}

void wait_builtin(const Call& call) {
  if (call.operands.empty()) jobs_wait_all();
  for (const char* spec : call.operands) {
    if (Job* const job = job_by_spec(call.who, spec)) {
      // A false result gives up the whole command, and the remaining operands are not waited for.
      if (!job_wait(*job)) return;
    } else if (*spec != '%') {
      take_finished_status(parse_number(spec));
    }
  }
}

void kill_builtin(const Call& call) {
  Arguments targets = call.operands;
  const std::string_view first = targets.empty() ? "" : targets.front();
  if (targets.size() == 1 && first == "-l") return list_signals();
  // A first word with a hyphen is always taken as the signal, so a process group can be named only
  // after one: kill -15 -123 signals group 123, while kill -123 alone has no target and gives the
  // usage message.
  const bool names_signal = first.starts_with('-');
  if (names_signal) targets = targets.subspan(1);
  if (targets.empty()) return usage_error(call.who, {":531", "kill [ [ -sig ] id ... | -l ]"});

  // The hyphen is cut off first, so -9 is looked up as 9. Without a signal the default is
  // kTerminate.
  const std::optional<int> signal = names_signal ? signal_operand(first.substr(1)) : kTerminate;
  if (!signal) return builtin_message(call.who, kBadSignal);
  for (const char* target : targets) job_signal(call, *signal, target);
}

void stop_builtin(const Call& call) {
  if (call.operands.empty()) usage_exit(call.who, {":529", "stop id ..."});
  for (const char* target : call.operands) job_signal(call, kStop, target);
}

void suspend_builtin(const Call& call) {
  if (!call.operands.empty()) fatal_message(call.who, kBadOptions);
  // The operand 0 is the shell's own group, so this takes the path in job_signal that leaves and
  // rejoins it, and a login shell is refused there as well.
  job_signal(call, kStop, "0");
}

}  // namespace velmora::sh
