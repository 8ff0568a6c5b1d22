/*
 * Runs cpio as a child that reads file names from a pipe and writes the archive. The constructor
 * opens the archive and starts the child; add then collects names, which flush writes in batches;
 * cmdclose sends the rest, closes the pipe and waits. A failed write is remembered in
 * write_error_, and the names after it are dropped.
 */
#include "find/cpio.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "find/status.h"
#include "platform/command.h"
#include "platform/interrupt.h"
#include "platform/message.h"
#include "platform/process.h"
#include "platform/root.h"

namespace velmora::find {
namespace {

bool may_write(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

// Whether the user cannot have put a program of their own in the place of this shell.
bool trustworthy(const std::string& shell) {
  if (getuid() == 0) return true;
  const bool set_id = getuid() != geteuid() || getgid() != getegid();
  // access goes by the real user, not the effective one, so it asks what the person who started
  // find may do. For /bin/sh the directory tested is /bin/.
  return !(set_id && may_write(shell)) && !may_write(shell.substr(0, shell.rfind('/') + 1));
}

// The shell for a cpio that turns out to be a script.
std::string getshell() {
  const char* const shell = std::getenv("SHELL");
  return shell != nullptr && *shell == '/' && trustworthy(shell) ? shell : root_path(kUserShell);
}

}  // namespace

Cpio::Cpio(const char* archive, CpioOptions options) {
  const Descriptor file = open_file(archive, O_WRONLY | O_CREAT | O_TRUNC);
  if (!file) fail(kFailure, kCannotCreate, archive, strerror(errno));
  std::string letters = "-o";
  if (options.portable) letters += 'c';
  if (options.follow) letters += 'L';
  const char* const argv[] = {"cpio", letters.c_str(), nullptr};
  cmdopen(argv, file.get());
}

void Cpio::cmdopen(const char* const* argv, int output) {
  std::optional<Pipe> pipe = make_pipe();
  if (pipe) {
    child_ = start_command(
        argv, {.input = pipe->read_end.get(), .output = output, .script_shell = getshell()});
  }
  if (child_) {
    pipe_ = std::move(pipe->write_end);
  } else {
    pfmt(Severity::Error, kCannotExecute, argv[0], strerror(errno));
  }
}

bool Cpio::add(std::string_view name) {
  // Set even for a name that is refused, so that cmdclose still waits for the child.
  used_ = true;
  if (name.find('\n') != std::string_view::npos) {
    pfmt(Severity::Error, kNamedError, name, "Cannot pass a name with a newline to cpio");
    return false;
  }
  pending_.append(name).push_back('\n');
  if (pending_.size() >= PIPE_BUF) flush();
  return true;
}

void Cpio::flush() {
  if (pipe_ && write_error_ == 0) {
    // If cpio has ended, find must live to tell how. Its other children keep the signal.
    const IgnoredSignal broken_pipe(SIGPIPE);
    // errno is copied before the signal's old handling comes back, which could change it.
    if (!write_all(pipe_.get(), pending_)) write_error_ = errno;
  }
  pending_.clear();
}

int Cpio::cmdclose() {
  if (!child_) return kCpioLost;
  if (!used_) return 0;
  flush();
  // Cpio meets the end of its list only once the pipe is closed, so waiting first could last
  // forever.
  pipe_.reset();
  const std::optional<WaitStatus> status = wait_for(*child_);
  if (!status || !status->exited()) return kCpioLost;
  // Cpio's own failure goes before a write error, which counts only when cpio itself reports
  // success.
  if (!status->succeeded() || write_error_ == 0) return status->exit_code();
  pfmt(Severity::Error, kWriteError, strerror(write_error_));
  return kFailure;
}

}  // namespace velmora::find
