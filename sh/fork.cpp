#include "sh/fork.h"

#include <unistd.h>

#include "platform/interrupt.h"
#include "sh/accounting.h"
#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/jobs.h"
#include "sh/redirect.h"
#include "sh/state.h"
#include "sh/traps.h"

namespace velmora::sh {
namespace {

constexpr unsigned kFirstDelay = 2;  // in seconds
constexpr unsigned kLastDelay = 32;

// How a child is to begin.
struct Launch {
  const Fork* fork = nullptr;  // none for a simple command
  JobRole role;
  Outliving outliving = Outliving::None;
};

// A simple command most likely becomes a program, which a signal would kill: one that comes early
// must not give another status.
bool may_become_program(const Fork* fork) {
  return fork == nullptr ||
         (fork->body != nullptr && std::holds_alternative<SimpleCommand>(fork->body->form));
}

void become_child(const Launch& launch) {
  shell_flags.forked = shell_flags.child = true;
  reset_traps();
  set_interrupts_fatal(shell_flags.restarted || may_become_program(launch.fork));
  forget_saved_fds();
  acct_clear();
  job_child_init(launch.role);
}

// Signals are held back until the child is ready for them, or one sent at once might be lost.
pid_t try_fork(const Launch& launch, const SharedHereDocuments& documents) {
  const SignalBlock block;
  const pid_t child = fork();
  if (child != 0) return child;
  shell.my_pid = getpid();
  forget_signals();
  set_tmp_name();
  documents.adopt();
  become_child(launch);
  return 0;
}

pid_t fork_child(const Launch& launch) {
  for (unsigned delay = kFirstDelay;; delay *= 2) {
    const SharedHereDocuments documents(launch.fork ? launch.fork->documents : Fork{}.documents,
                                        launch.outliving);
    if (const pid_t child = try_fork(launch, documents); child >= 0) return child;
    const bool no_memory = errno == ENOMEM;
    documents.abandon();
    if (delay > kLastDelay) {
      fatal_message(kShell, no_memory ? Text{":495", "fork() failed: no swap space"}
                                      : Text{":494", "fork() failed: too many processes"});
    }
    check_interrupt();
    sleep(delay);
    poll_signals();
  }
}

// Starts a job, or makes this process the job if it has nothing else left to do. True in the job.
bool enter_job(const Node& command, const Fork* fork, Execution how) {
  shell.exit_status = 0;
  Launch launch{fork, {.background = fork != nullptr && fork->background}};
  if (how.last_in_child && !launch.role.background && !has_trap_commands()) {
    become_child(launch);
    return true;
  }

  if (launch.role.background) launch.outliving = Outliving::All;
  launch.role.numbered = !how.part_of_job && numbers_job(launch.role.background);
  const std::string text = launch.role.numbered ? print_tree_line(command) : "";
  const pid_t child = fork_child(launch);
  if (child == 0) return true;
  attend_to_child(child, launch.role, text);
  return false;
}

[[noreturn]] void finish_child(const Fork& fork, Execution how) {
  setup_redirections(fork.redirections);
  run_node(fork.body, {.last_in_child = true, .part_of_job = how.part_of_job});
  shell_finish();
}

pid_t fork_writer(const Fork& writer, Pipe& pipe, Outliving outliving) {
  shell.exit_status = 0;
  if (const pid_t child = fork_child({&writer, {}, outliving}); child != 0) return child;
  pipe.read_end.reset();
  move_fd(std::move(pipe.write_end), STDOUT_FILENO);
  finish_child(writer, {.part_of_job = true});
}

}  // namespace

bool enter_child(const Node& command, Execution how) { return enter_job(command, nullptr, how); }

void attend_to_child(pid_t child, JobRole role, std::string_view text) {
  job_post(child, role, text);
  jobs_report();
  run_pending_traps();
}

void run_fork(const Fork& fork, Execution how) {
  // A job's text leaves the & out.
  if (enter_job(Node{Fork{fork.body, fork.redirections}}, &fork, how)) finish_child(fork, how);
}

// A pipeline is in a child already. That becomes the reader, whose status the shell so collects.
void run_pipe(const PipeNode& node, Execution how) {
  Pipe pipe = checked_pipe();
  fork_writer(node.left, pipe, Outliving::Parent);
  pipe.write_end.reset();
  set_interrupts_fatal(shell_flags.restarted || may_become_program(&node.right));
  move_fd(std::move(pipe.read_end), STDIN_FILENO);
  finish_child(node.right, how);
}

pid_t fork_substitution(const Node* tree, Pipe& pipe) {
  return fork_writer({tree}, pipe, Outliving::None);
}

}  // namespace velmora::sh
