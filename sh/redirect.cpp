#include "sh/redirect.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "sh/diagnostics.h"
#include "sh/exit.h"
#include "sh/expand.h"
#include "sh/here_document.h"
#include "sh/state.h"

namespace velmora::sh {
namespace {

constexpr int kFirstPrivateFd = 10;  // a redirection names a descriptor by one digit

struct SavedFd {
  int fd;
  Descriptor copy;  // none if it was closed
};

using SavedFds = std::pmr::vector<SavedFd>;

SavedFds& saved_fds() {
  static SavedFds& saved = make_permanent<SavedFds>();
  return saved;
}

constinit bool input_replaced = false;

void save_fd_high(int fd) {
  Descriptor copy(fcntl(fd, F_DUPFD_CLOEXEC, kFirstPrivateFd));
  if (!copy && errno != EBADF) fatal_error(kShell, std::to_string(fd), {{}, strerror(EMFILE)});
  saved_fds().push_back({fd, std::move(copy)});
}

Descriptor open_or_fail(const char* path, int flags, Text failure) {
  Descriptor file = open_heeding_signals(path, flags);
  if (!file) fatal_error(kShell, path, failure);
  return file;
}

Descriptor open_target(IoRecord::Kind kind, const char* path) {
  if (kind == IoRecord::Input) return checked_open(path);
  if (shell_flags.restricted) fatal_error(kShell, path, kRestricted);
  if (kind == IoRecord::ReadWrite) return open_or_fail(path, O_RDWR, kCannotOpenFile);
  const int where = kind == IoRecord::Append ? O_APPEND : O_TRUNC;
  return open_or_fail(path, O_WRONLY | O_CREAT | where, kCannotCreateFile);
}

void duplicate(std::string_view target, int fd) {
  if (target == "-") {
    close(fd);
    return;
  }
  const int source = parse_number(target);
  if (source >= kFirstPrivateFd || dup2(source, fd) < 0) {
    fatal_error(kShell, target, {"qvsyserr:12", "Bad file number"});
  }
  if (fd == STDIN_FILENO) input_replaced = true;
}

void perform(Redirections redirections, bool save) {
  for (const IoRecord& io : redirections) {
    const std::string_view target =
        io.document != nullptr ? io.document->path() : expand_trimmed(io.target);
    if (target.empty() || shell_flags.no_execute) continue;
    if (save) save_fd_high(io.fd);
    switch (io.kind) {
      case IoRecord::Document: move_fd(io.document->open(), io.fd); break;
      case IoRecord::DuplicateInput:
      case IoRecord::DuplicateOutput: duplicate(target, io.fd); break;
      default: move_fd(open_target(io.kind, target.data()), io.fd);
    }
  }
}

}  // namespace

void setup_redirections(Redirections redirections) { perform(redirections, false); }

TemporaryRedirections::TemporaryRedirections(Redirections redirections)
    : undo_{saved_fds().size(), input_replaced} {
  perform(redirections, true);
}

TemporaryRedirections::Undo::~Undo() {
  for (SavedFds& saved = saved_fds(); saved.size() > mark; saved.pop_back()) {
    if (saved.back().copy) {
      dup2(saved.back().copy.get(), saved.back().fd);
    } else {
      close(saved.back().fd);
    }
    input_replaced = stdin_replaced;
  }
}

void forget_saved_fds() { saved_fds().clear(); }

bool stdin_replaced() { return input_replaced; }

void clear_stdin_replaced() { input_replaced = false; }

void move_fd(Descriptor file, int to) {
  if (file.get() == to) {
    fcntl(file.release(), F_SETFD, 0);
  } else if (dup2(file.get(), to) < 0) {
    fatal_error(kShell, std::to_string(to), {{}, strerror(errno)});
  }
  if (to == STDIN_FILENO) input_replaced = true;
}

Pipe checked_pipe() {
  std::optional<Pipe> pipe = make_pipe();
  if (!pipe) fatal_message(kShell, {":497", "Cannot make pipe"});
  return std::move(*pipe);
}

Descriptor open_heeding_signals(const char* path, int flags) {
  constexpr mode_t kEveryone = 0666;
  return Descriptor(
      despite_signals([&] { return open(path, flags | O_CLOEXEC, kEveryone); }, check_interrupt));
}

Descriptor checked_open(const char* path) { return open_or_fail(path, O_RDONLY, kCannotOpenFile); }

}  // namespace velmora::sh
