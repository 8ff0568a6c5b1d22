#include "sh/jobs.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/process.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/output.h"
#include "sh/redirect.h"
#include "sh/state.h"
#include "sh/terminal.h"
#include "sh/working_directory.h"

namespace velmora::sh {
namespace {

constinit bool exit_warned = false;

// The statuses of background children that have ended, by process id.
using FinishedChildren = std::pmr::map<pid_t, int>;

FinishedChildren& finished_children() {
  static FinishedChildren& children = make_permanent<FinishedChildren>();
  return children;
}

// Only the shell that a user talks to goes on when a child stops.
int if_interactive(int options) { return shell_flags.tty && !shell_flags.forked ? options : 0; }

int exit_status_of(const Job& job) {
  return job.state == Job::Exited ? job.status : kSignalStatus + job.status;
}

enum class Waiting : bool { InBackground, InForeground };

void job_update(Job& job, WaitStatus status, Waiting waiting) {
  const bool foreground = waiting == Waiting::InForeground;
  const bool numbered = job.number != 0;
  if (status.continued()) {
    if (job.state != Job::Stopped) return;
    job.state = Job::Running;
    job.saved_modes.reset();
    job.notify |= numbered;
  } else if (status.stopped()) {
    job.state = Job::Stopped;
    job.status = status.signal();
    job.pgid = job.tty_pgid = getpgid(job.pid);
    job.notify |= numbered;
  } else {
    job.state = status.killed() ? Job::Killed : Job::Exited;
    job.status = status.killed() ? status.signal() : status.exit_code();
    job.core = status.dumped_core();
    const bool from_keyboard = foreground && job.status == kInterrupt;
    job.notify |= status.killed() ? !from_keyboard : numbered && !foreground;
    if (!foreground) finished_children()[job.pid] = exit_status_of(job);
  }
}

// `last_group` is the one that the job's process was in at its end, perhaps of its own making.
void take_terminal_from(Job& job, pid_t last_group) {
  const pid_t holder = tty_give_pgrp(shell.my_pgid, job.pgid);
  if (job.state != Job::Stopped) {
    if (holder == 0 || tty_give_pgrp(shell.my_pgid, last_group) == 0) adopt_terminal_modes();
  } else if (holder == 0) {
    job.saved_modes = suspend_terminal_modes();
  } else if (holder > 0) {
    job.tty_pgid = holder;
  }
}

// Waits for a change in the child without collecting it, since its group could not be had after.
pid_t group_at_next_change(pid_t child) {
  siginfo_t info{};
  const int options = WEXITED | WNOWAIT | if_interactive(WSTOPPED);
  despite_signals([&] { return waitid(P_PID, static_cast<id_t>(child), &info, options); },
                  poll_signals);
  return getpgid(child);
}

void print_resource_usage(const rusage& usage) {
  timeval time{};
  timeradd(&usage.ru_utime, &usage.ru_stime, &time);
  print_string(formatted("[%d.%03d %d %d %d %d]\n", time.tv_sec, time.tv_usec / 1000,
                         usage.ru_inblock, usage.ru_oublock, usage.ru_minflt, usage.ru_majflt));
}

void job_wait_fg(Job& job) {
  const pid_t last_group = manages_terminal() ? group_at_next_change(job.pid) : 0;
  int status = 0;
  rusage usage{};
  despite_signals([&] { return wait4(job.pid, &status, if_interactive(WUNTRACED), &usage); },
                  poll_signals);
  job_update(job, WaitStatus::from_host(status), Waiting::InForeground);
  if (manages_terminal()) take_terminal_from(job, last_group);
  set_status(exit_status_of(job));
  if (shell_flags.resource_usage) print_resource_usage(usage);

  if (!job.done()) return;
  if (!job.notify) job_free(job);
  if (shell.exit_status != 0 && errexit_applies()) shell_exit(shell.exit_status);
}

// Takes as many changes as there are unfinished jobs, unless a signal comes first. A child that is
// no job, such as the writer of the pipe that this shell reads, does not count.
void collect_changes(int options) {
  auto awaited = std::ranges::count_if(jobs_by_number(), std::not_fn(&Job::done));
  while (awaited > 0 && !interrupt_pending()) {
    int status = 0;
    const pid_t child = waitpid(-1, &status, options | if_interactive(WUNTRACED | WCONTINUED));
    if (child <= 0) return;
    if (Job* const job = job_by_pid(child)) {
      job_update(*job, WaitStatus::from_host(status), Waiting::InBackground);
      --awaited;
    }
  }
}

void announce(Job& job, JobFields fields) {
  out_string(job_print(job, fields));
  flush_output();
}

bool any_numbered_job(Job::State state) {
  return std::ranges::any_of(jobs_by_number(),
                             [&](const Job& job) { return job.number != 0 && job.state == state; });
}

}  // namespace

bool job_control_in_force() { return shell_flags.job_control && !shell_flags.child; }

// While a function has its input redirected the terminal cannot be handed over, and a foreground
// job in a group of its own would be out of the keyboard's reach.
bool numbers_job(bool background) {
  return shell_flags.monitor && manages_terminal() && (background || tcgetpgrp(STDIN_FILENO) >= 0);
}

void job_post(pid_t child, JobRole role, std::string_view command) {
  Job& job = job_alloc(role.numbered);
  job.pid = child;
  job.pgid = job.tty_pgid = role.numbered ? child : shell.my_pgid;
  job.foreground = !role.background;
  if (role.numbered) {
    setpgid(child, child);  // the child does so too, but perhaps not before it is signalled
    job.command = command;
    job.wd = cwd_current();
  }
  exit_warned = false;
  finished_children().erase(child);

  if (job.foreground) return job_wait_fg(job);
  if (shell_flags.tty) {
    announce(job, {.number = role.numbered, .pid = true});
    discard_output();  // a failure to write must not be laid at the next builtin's door
  }
  shell.last_background_pid = child;
}

void job_child_init(JobRole role) {
  jobs_by_number().clear();
  finished_children().clear();
  if (role.numbered) {
    shell.my_pgid = shell.my_pid;
    setpgid(0, 0);
    if (!role.background) tty_set_pgrp(shell.my_pid);
    // Also where a shell without job control has handed its deafness down to this one.
    for (const int signal : {kTerminalOutput, kTerminalStop}) stop_ignoring(signal);
  } else if (role.background) {
    for (const int signal : {kTerminalInput, kInterrupt, kQuit}) set_signal_ignored(signal, true);
    if (!stdin_replaced()) move_fd(checked_open("/dev/null"), STDIN_FILENO);
  }
}

void jobs_poll() { collect_changes(WNOHANG); }

void jobs_report() {
  Jobs& jobs = jobs_by_number();
  if (jobs.empty()) return;
  jobs_poll();
  for (Job& job : jobs) {
    if (!job.notify) continue;
    const JobFields fields =
        job.number != 0 ? JobFields{.number = true, .mark = true, .status = true, .command = true}
                        : JobFields{.pid = !job.foreground, .status = true};
    print_string(job_print(job, fields));
  }
  jobs.remove_if([](const Job& job) { return job.done(); });
}

void jobs_wait_all() { collect_changes(0); }

bool job_wait(Job& job) {
  if (job.state == Job::Running) {
    int status = 0;
    if (interrupt_pending()) return false;
    if (waitpid(job.pid, &status, if_interactive(WUNTRACED)) <= 0) return false;
    job_update(job, WaitStatus::from_host(status), Waiting::InBackground);
    set_status(exit_status_of(job));
  }
  take_finished_status(job.pid);
  return true;
}

void take_finished_status(pid_t child) {
  const auto entry = finished_children().find(child);
  if (entry != finished_children().end()) set_status(entry->second);
}

void job_restart(Job& job, bool foreground) {
  job_make_current(job);
  if (job.done()) return set_status(exit_status_of(job));
  if (foreground && job.saved_modes) resume_terminal_modes(*job.saved_modes);
  // Before the job goes on, or its own output might come first.
  announce(job, {.number = true, .command = true, .ampersand = !foreground});
  if (foreground) tty_give_pgrp(job.tty_pgid, shell.my_pgid);
  kill(-job.pgid, SIGCONT);
  if (job.tty_pgid != job.pgid) kill(-job.tty_pgid, SIGCONT);
  job.state = Job::Running;
  job.saved_modes.reset();
  job.foreground = foreground;
  if (foreground) job_wait_fg(job);
}

bool jobs_exit_check(ExitCheck mode) {
  if (!manages_terminal()) return true;
  if (mode != ExitCheck::Silent && !jobs_by_number().empty() && !std::exchange(exit_warned, true)) {
    if (any_numbered_job(Job::Stopped)) {
      warning_message(kShell, {":536", "There are stopped jobs"});
      return false;
    }
    if (mode == ExitCheck::WarnOfAll && any_numbered_job(Job::Running)) {
      warning_message(kShell, {":537", "There are running jobs"});
      return false;
    }
  }
  release_terminal();
  return true;
}

}  // namespace velmora::sh
