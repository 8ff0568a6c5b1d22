/*
 * Turns signals into bits of one atomic word, which ordinary code polls. The handler only sets a
 * bit; the waiting and writing loops test the word before they block, retry after an interruption
 * that noted nothing, and otherwise stop with EINTR. A bit stays set until take_noted_signal
 * clears it, so until then those loops give up at once.
 */
#include "platform/interrupt.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>

namespace velmora {

constinit std::atomic<std::uint64_t> detail::noted_signals = 0;

namespace {

// Signal 1 has bit 0, so numbers 1 to 64 fit the word.
std::uint64_t bit_of(int signal) { return std::uint64_t{1} << (signal - 1); }

void note_signal(int signal) { detail::noted_signals |= bit_of(signal); }

void set_action(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
  // The zeroed flags leave out SA_RESTART; with it, the kernel would resume many blocked calls
  // instead of failing them with EINTR.
  struct sigaction action {};
  action.sa_handler = handler;
  sigaction(signal, &action, previous);
}

}  // namespace

void catch_signal(int signal) { set_action(signal, note_signal); }

bool catch_signal_unless_ignored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  if (current.sa_handler == SIG_IGN) return false;
  catch_signal(signal);
  return true;
}

int take_noted_signal() {
  if (!signal_noted()) return 0;
  // With signals 2 and 15 noted, bits 1 and 14 are set; the lowest gives 1 + 1 = 2, and 15 waits
  // for the next call.
  const int signal = std::countr_zero(detail::noted_signals.load()) + 1;
  detail::noted_signals &= ~bit_of(signal);
  return signal;
}

bool wait_for_input(int fd) {
  // A signal that comes after the check stays pending until ppoll swaps in the earlier mask, in
  // one step with its sleep. The handler then runs, ppoll fails with EINTR, and the loop sees the
  // bit.
  const SignalBlock block;
  pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
  while (!signal_noted()) {
    // Any failure but an interruption is left for the read to find.
    if (ppoll(&input, 1, nullptr, &block.previous_mask()) >= 0 || errno != EINTR) return true;
  }
  errno = EINTR;
  return false;
}

ssize_t read_interruptibly(int fd, std::span<char> buffer) {
  while (wait_for_input(fd)) {
    const ssize_t count = read(fd, buffer.data(), buffer.size());
    if (count >= 0 || errno != EINTR) return count;
  }
  return -1;
}

std::size_t write_interruptibly(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && !signal_noted()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      if (count == 0) errno = ENOSPC;  // a device that takes nothing more gives no reason
      return done;
    }
  }
  if (done < bytes.size()) errno = EINTR;
  return done;
}

Descriptor open_interruptibly(const char* path, int flags) {
  // No retry here: the caller is meant to see EINTR. O_NOCTTY keeps a terminal from becoming the
  // controlling one.
  return above_standard(Descriptor(open(path, flags | O_CLOEXEC | O_NOCTTY, DEFFILEMODE)));
}

bool wait_interruptibly(pid_t child) {
  while (!signal_noted()) {
    if (waitpid(child, nullptr, 0) == child) return true;
    if (errno != EINTR) return false;
  }
  errno = EINTR;
  return false;
}

void die_by_signal(int signal) {
  constexpr int kSignalStatusBase = 128;
  // The default action must be back before the signal is unblocked, or a pending one would merely
  // be noted again. Were it still blocked, raise would leave it pending and the process would exit
  // normally.
  set_action(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(kSignalStatusBase + signal);  // the first process of a namespace survives its own signals
}

SignalBlock::SignalBlock() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous_);
}

// Puts back the mask that was found, so nested blocks work when they end in reverse order.
SignalBlock::~SignalBlock() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

IgnoredSignal::IgnoredSignal(int signal) : signal_(signal) {
  set_action(signal, SIG_IGN, &previous_);
}

IgnoredSignal::~IgnoredSignal() { sigaction(signal_, &previous_, nullptr); }

}  // namespace velmora
