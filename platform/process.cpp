/*
 * Starts child processes through posix_spawn and turns their wait statuses into the system's form.
 * Each start ends in start_program, which applies the redirections and signal defaults of a
 * ChildSetup; start_command and start_shell choose the path and words for it. The search along
 * PATH is shared with exec_command: the caller passes in the attempt, which tells whether it
 * succeeded and leaves its reason in errno, and that reason decides whether the search goes on. A
 * started child must still be waited for, which only run_shell does by itself.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/interrupt.h"
#include "platform/root.h"
#include "platform/signals.h"
#include "platform/text.h"

namespace velmora {
namespace {

constexpr std::string_view kDefaultPath = "/usr/bin:";

// The exec calls promise not to change the words, but say so only in their manual.
char* const* exec_vector(const char* const* argv) { return const_cast<char* const*>(argv); }

// While the signal is ignored, as a parent may have left it, the host discards those statuses.
void keep_child_statuses() {
  struct sigaction current {};
  sigaction(SIGCHLD, nullptr, &current);
  if (current.sa_handler == SIG_IGN) std::signal(SIGCHLD, SIG_DFL);
}

// Calls `attempt` on a file, and on the shell if the file turns out to be a script.
bool attempt_file(const char* path, const char* const* argv, const std::string& shell,
                  auto attempt) {
  if (attempt(path, argv)) return true;
  if (errno != ENOEXEC) return false;
  // The shell gets the path found in place of the original first word: "foo x" found in /usr/bin
  // becomes "sh /usr/bin/foo x". `argv[0]` must not be null, as the copy starts behind it.
  std::vector<const char*> words = {"sh", path};
  for (const char* const* word = argv + 1; *word != nullptr; ++word) words.push_back(*word);
  words.push_back(nullptr);
  return attempt((shell.empty() ? root_path(kSystemShell) : shell).c_str(), words.data());
}

// Calls `attempt` on each file that the command may be, until it succeeds.
bool attempt_along_path(const char* const* argv, const std::string& shell, auto attempt) {
  const std::string_view name = argv[0];
  if (name.empty() || name.find('/') != std::string_view::npos) {
    return attempt_file(argv[0], argv, shell, attempt);
  }
  const char* const variable = std::getenv("PATH");
  // The added colon closes the last entry, so that an empty one at the end still counts as the
  // current directory: "/bin:" becomes "/bin::" and gives "/bin" and ".".
  const std::string directories =
      (variable != nullptr ? std::string(variable) : root_search_path(kDefaultPath)) + ':';
  // Files that do not exist leave this alone, so an EACCES from an early directory is still what
  // the caller sees when later ones hold nothing.
  int error = ENOENT;
  for (std::string_view rest = directories; !rest.empty();) {
    const std::string_view directory = take_until(rest, ':');
    const std::string path = std::string(directory.empty() ? "." : directory) + '/' + argv[0];
    // A look is far cheaper than a process that finds nothing to execute.
    if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0) continue;
    if (attempt_file(path.c_str(), argv, shell, attempt)) return true;
    // These two reasons concern this one file, and another directory may do better. Any other ends
    // the search with errno as it stands.
    if (errno != EACCES && errno != ENOENT) return false;
    error = errno;
  }
  errno = error;
  return false;
}

}  // namespace

WaitStatus WaitStatus::from_host(int status) {
  // An exit code of 3 becomes 0x0300. The code is shifted as it is, while signal numbers go
  // through system_signal first.
  if (WIFEXITED(status)) return WaitStatus(WEXITSTATUS(status) << 8);
  if (WIFSTOPPED(status)) return WaitStatus(system_signal(WSTOPSIG(status)) << 8 | kSignalBits);
  if (WIFCONTINUED(status)) return WaitStatus(kContinued);
  return WaitStatus(system_signal(WTERMSIG(status)) | (WCOREDUMP(status) != 0 ? kCoreBit : 0));
}

std::optional<pid_t> start_program(const char* path, const char* const* argv,
                                   const ChildSetup& setup) {
  keep_child_statuses();
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : setup.default_signals) sigaddset(&defaults, signal);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without this flag posix_spawn would disregard the set, and signals ignored here would stay
  // ignored in the child.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int error = 0;
  // The child carries these out in this order, so a source must not be a standard descriptor that
  // an earlier entry has already replaced.
  const std::pair<int, int> redirections[] = {
      {setup.input, STDIN_FILENO}, {setup.output, STDOUT_FILENO}, {setup.error, STDERR_FILENO}};
  for (const auto& [from, to] : redirections) {
    if (error == 0 && from >= 0) error = posix_spawn_file_actions_adddup2(&actions, from, to);
  }

  pid_t child = 0;
  if (error == 0) {
    // The spawn calls return their error instead of setting errno. It is held in `error` until the
    // cleanup is done, and attempt_file relies on finding ENOEXEC in errno afterwards.
    error = posix_spawn(&child, path, &actions, &attributes, exec_vector(argv),
                        setup.environment != nullptr ? setup.environment : environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error == 0) return child;
  errno = error;
  return std::nullopt;
}

std::optional<pid_t> start_command(const char* const* argv, const ChildSetup& setup) {
  std::optional<pid_t> child;
  attempt_along_path(argv, setup.script_shell, [&](const char* path, const char* const* words) {
    child = start_program(path, words, setup);
    return child.has_value();
  });
  return child;
}

void exec_command(const char* const* argv) {
  attempt_along_path(argv, {}, [](const char* path, const char* const* words) {
    // execv returns only when it fails, so this is false whenever it is reached and the search
    // moves on.
    return execv(path, exec_vector(words)) == 0;
  });
}

std::optional<pid_t> start_shell(std::string_view shell, const char* command,
                                 const ChildSetup& setup) {
  const char* const argv[] = {"sh", "-c", command, nullptr};
  return start_program(root_path(shell).c_str(), argv, setup);
}

std::optional<WaitStatus> wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return WaitStatus::from_host(status);
}

std::optional<WaitStatus> run_shell(std::string_view shell, const char* command, ChildSetup setup) {
  const IgnoredSignal interrupt(SIGINT);
  const IgnoredSignal quit(SIGQUIT);
  // The child would inherit the ignoring set up just above. A signal goes back to its default only
  // if it was not ignored before, so a command run in the background with interrupts off keeps
  // them off.
  if (!interrupt.was_ignored()) setup.default_signals.push_back(SIGINT);
  if (!quit.was_ignored()) setup.default_signals.push_back(SIGQUIT);
  const std::optional<pid_t> child = start_shell(shell, command, setup);
  return child ? wait_for(*child) : std::nullopt;
}

std::optional<ShellPipe> open_shell_pipe(std::string_view shell, const char* command,
                                         PipeDirection direction, ChildSetup setup) {
  std::optional<Pipe> pipe = make_pipe();
  if (!pipe) return std::nullopt;
  const bool to_child = direction == PipeDirection::ToChild;
  if (to_child) {
    setup.input = pipe->read_end.get();
  } else {
    setup.output = pipe->write_end.get();
  }
  const std::optional<pid_t> child = start_shell(shell, command, setup);
  if (!child) return std::nullopt;
  // Only this side's end is moved out. The other stays in `pipe`, which ends with this function; a
  // reader gets end of file only once no write end is left open.
  return ShellPipe{std::move(to_child ? pipe->write_end : pipe->read_end), *child};
}

}  // namespace velmora
