// Signals that are noted by a handler and acted on by the main line. Numbers are the host's.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora {

// From now on the signal is noted, and makes a blocked system call fail with EINTR.
void catch_signal(int signal);

// The same, except that a signal that is being ignored stays so; tells whether it is now caught.
bool catch_signal_unless_ignored(int signal);

namespace detail {
extern std::atomic<std::uint64_t> noted_signals;  // a bit for each
}

// Whether any signal is noted; cheap enough for an inner loop.
inline bool signal_noted() { return detail::noted_signals.load(std::memory_order_relaxed) != 0; }

// Forgets the lowest noted signal and gives its number; 0 when there is none.
int take_noted_signal();

// Waits until a read would not block. False, with errno EINTR, if a signal is noted before or
// during the wait: none can slip in between the check and the sleep.
bool wait_for_input(int fd);

// One read, which fails with EINTR if a signal is noted before any data arrives.
ssize_t read_interruptibly(int fd, std::span<char> buffer);

// Writes until all is written, a write fails or a signal is noted, and tells how far it got; if
// that is short of the end, errno has the reason.
std::size_t write_interruptibly(int fd, std::string_view bytes);

// As open_file and wait_for, but each fails with EINTR when a signal finds it blocked: on a FIFO
// with nobody at its other end, or on a child that goes on.
Descriptor open_interruptibly(const char* path, int flags);
[[nodiscard]] bool wait_interruptibly(pid_t child);

// Ends the process as the signal's default action would, so that its parent sees the signal.
[[noreturn]] void die_by_signal(int signal);

// Holds all signals back for a scope.
class SignalBlock {
 public:
  SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;
  ~SignalBlock();

  const sigset_t& previous_mask() const { return previous_; }

 private:
  sigset_t previous_{};
};

// Ignores a signal for a scope.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signal);
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;
  ~IgnoredSignal();

  bool was_ignored() const { return previous_.sa_handler == SIG_IGN; }

 private:
  int signal_;
  struct sigaction previous_ {};
};

}  // namespace velmora
