// What each signal does to the shell. Numbers are the system's.
//
// The handler only notes a signal. The main line sorts the notes whenever it asks one of the
// questions below, as it does around every command and whenever a system call is interrupted:
// a trapped signal waits for its command to be run, INT, QUIT and TERM are interrupts, and any
// other ends the shell there and then, through the exit path.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/signals.h"

namespace velmora::sh {

// The signals that the shell treats apart, by the system's numbers; 0 is the trap run at exit.
inline constexpr int kExitTrap = signal_number("EXIT");
inline constexpr int kInterrupt = signal_number("INT");
inline constexpr int kQuit = signal_number("QUIT");
inline constexpr int kKill = signal_number("KILL");
inline constexpr int kMemoryFault = signal_number("SEGV");
inline constexpr int kTerminate = signal_number("TERM");
inline constexpr int kChildChanged = signal_number("CLD");
inline constexpr int kWindowChanged = signal_number("WINCH");
inline constexpr int kStop = signal_number("STOP");
inline constexpr int kTerminalStop = signal_number("TSTP");
inline constexpr int kContinue = signal_number("CONT");
inline constexpr int kTerminalInput = signal_number("TTIN");
inline constexpr int kTerminalOutput = signal_number("TTOU");

// What the trap builtin has asked for.
enum class Trap { None, Ignore, Catch };

// Catches the shell's signals, except those that are being ignored.
void init_signals();

// False, with nothing changed, for a signal that was ignored when the shell started.
bool set_signal_trap(int signal, Trap trap);

// For the shell's own purposes; a trap goes before it.
void set_signal_ignored(int signal, bool ignored);

// Whatever was inherited or asked for: the signal gets the shell's own disposition.
void stop_ignoring(int signal);

// While set, an interrupt is as fatal as any other signal.
void set_interrupts_fatal(bool fatal);

// In a new process, for which its parent's signals were not meant.
void forget_signals();

namespace detail {

using SignalSet = std::uint32_t;

struct TrapNote {
  std::atomic<SignalSet> arrived = 0;  // not sorted yet
  SignalSet traps = 0;
  bool interrupt = false;
};

inline constinit TrapNote trap_note;

void sort_signals();

}  // namespace detail

// Does not return if a fatal signal has arrived; nor do the two after it.
inline void poll_signals() {
  if (detail::trap_note.arrived.load(std::memory_order_relaxed) != 0) [[unlikely]] {
    detail::sort_signals();
  }
}

inline bool interrupt_pending() {
  poll_signals();
  return detail::trap_note.interrupt;
}

inline bool trap_pending() {
  poll_signals();
  return detail::trap_note.traps != 0;
}

// Forgets the highest trapped signal that has arrived and gives its number; 0 when there is none.
int take_trapped_signal();

void clear_interrupt();

// Repeats a system call for as long as signals interrupt it; `between` comes before each attempt.
auto despite_signals(auto call, auto between) {
  for (;;) {
    between();
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// A note would be lost in an exec. For this scope a caught signal takes its default action, as it
// would a moment later.
class AboutToExecute {
 public:
  AboutToExecute();
  AboutToExecute(const AboutToExecute&) = delete;
  AboutToExecute& operator=(const AboutToExecute&) = delete;
  ~AboutToExecute();
};

}  // namespace velmora::sh
