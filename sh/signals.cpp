/*
 * Keeps one disposition for each signal and carries arrivals from the handler to the main line.
 * Requests to trap or ignore are recorded as bits in sets, and action_for derives from them what
 * the system is told. The handler sets a bit in the note and remembers the first fatal signal;
 * sort_signals later turns these into pending traps, an interrupt or the end of the shell.
 */
#include "sh/signals.h"

#include <unistd.h>

#include <bit>
#include <csignal>
#include <initializer_list>

#include "platform/descriptor.h"
#include "platform/interrupt.h"
#include "platform/signals.h"
#include "sh/exit.h"

namespace velmora::sh {

using detail::SignalSet;
using detail::trap_note;

namespace {

// The signal's number is its bit, so the exit trap, 0, has bit 0 and numbers must stay below 32.
constexpr SignalSet bit_of(int signal) { return SignalSet{1} << signal; }

constexpr SignalSet set_of(std::initializer_list<int> signals) {
  SignalSet set = 0;
  for (const int signal : signals) set |= bit_of(signal);
  return set;
}

// The shell's own dispositions.
constexpr SignalSet kInterrupts = set_of({kInterrupt, kQuit, kTerminate});
constexpr SignalSet kLeftToTheSystem =
    set_of({kExitTrap, kKill, kMemoryFault, kChildChanged, kWindowChanged, kStop, kTerminalStop,
            kContinue, kTerminalInput, kTerminalOutput});
// Whatever is named in neither set above is fatal unless trapped or ignored.
constexpr SignalSet kFatal = ~(kInterrupts | kLeftToTheSystem);

struct Dispositions {
  SignalSet examined = 0;  // it is known whether these were ignored at the start
  SignalSet ignored_at_start = 0;
  SignalSet ignored_by_shell = 0;
  SignalSet ignored_by_trap = 0;
};

constinit Dispositions dispositions;

// What the handler touches, beside the note.
constinit std::atomic<SignalSet> trapped = 0;
constinit std::atomic<SignalSet> fatal = kFatal;
constinit std::atomic<int> fatal_arrival = 0;
constinit std::atomic<bool> about_to_execute = false;

// Going on after one of these would only repeat it.
bool is_true_fault(const siginfo_t& info) {
  const int host = info.si_signo;
  // A positive si_code means that the kernel raised it; one sent with kill has none and is merely
  // noted.
  return info.si_code > 0 && (host == SIGILL || host == SIGFPE || host == SIGBUS);
}

void fault_handler(int host, siginfo_t* info, void*) {
  const ErrnoKeeper keeper;
  if (about_to_execute || is_true_fault(*info)) die_by_signal(host);
  const int signal = system_signal(host);
  trap_note.arrived |= bit_of(signal);
  // A trapped signal or a plain interrupt needs no more than its bit.
  if ((fatal & ~trapped & bit_of(signal)) == 0) return;
  // The first one decides how the shell ends; the ALRM requested below must not replace it.
  if (fatal_arrival == 0) fatal_arrival = signal;
  alarm(1);  // wakes a main line that had just looked at the note and was about to block
}

enum class Action { Default, Ignore, Note };

// Tells whether the signal was being ignored.
bool set_signal_action(int signal, Action action) {
  struct sigaction wanted {};
  struct sigaction previous {};
  if (action == Action::Note) {
    wanted.sa_sigaction = fault_handler;
    // Without SA_RESTART, a blocked system call fails with EINTR, which gives despite_signals its
    // chance to poll.
    wanted.sa_flags = SA_SIGINFO;
  } else {
    wanted.sa_handler = action == Action::Ignore ? SIG_IGN : SIG_DFL;
  }
  sigaction(host_signal(signal), &wanted, &previous);
  return previous.sa_handler == SIG_IGN;
}

bool signal_ignored_at_start(int signal) {
  // Asked of the system once, before the shell's first change to the signal; afterwards the answer
  // would be the shell's own setting.
  if ((dispositions.examined & bit_of(signal)) == 0) {
    struct sigaction current {};
    sigaction(host_signal(signal), nullptr, &current);
    dispositions.examined |= bit_of(signal);
    if (current.sa_handler == SIG_IGN) dispositions.ignored_at_start |= bit_of(signal);
  }
  return (dispositions.ignored_at_start & bit_of(signal)) != 0;
}

// The order is the precedence: a trap that catches beats any wish to ignore, and the shell's own
// default comes last.
Action action_for(int signal) {
  const SignalSet bit = bit_of(signal);
  if ((trapped & bit) != 0) return Action::Note;
  if (signal == kChildChanged) return Action::Default;  // ignored, it would lose every status
  if (((dispositions.ignored_by_trap | dispositions.ignored_by_shell) & bit) != 0) {
    return Action::Ignore;
  }
  return ((kInterrupts | kFatal) & bit) != 0 ? Action::Note : Action::Default;
}

SignalSet with(SignalSet set, int signal, bool member) {
  return member ? set | bit_of(signal) : set & ~bit_of(signal);
}

}  // namespace

void init_signals() {
  set_signal_action(kChildChanged, Action::Default);
  dispositions = {.examined = kInterrupts | kFatal};
  const SignalBlock block;  // an ignored signal must not be caught even for a moment
  for (int signal = 1; signal < kSignalCount; ++signal) {
    if ((dispositions.examined & bit_of(signal)) == 0) continue;
    // Installing the handler also reveals whether the signal was ignored; if so, that is put back
    // while signals are still blocked.
    if (!set_signal_action(signal, Action::Note)) continue;
    set_signal_action(signal, Action::Ignore);
    dispositions.ignored_at_start |= bit_of(signal);
  }
}

bool set_signal_trap(int signal, Trap trap) {
  if (signal_ignored_at_start(signal)) return false;
  // The sets change first, since action_for reads them. Trap::None clears both bits, so INT goes
  // back to being noted as an interrupt.
  trapped = with(trapped, signal, trap == Trap::Catch);
  dispositions.ignored_by_trap = with(dispositions.ignored_by_trap, signal, trap == Trap::Ignore);
  set_signal_action(signal, action_for(signal));
  return true;
}

void set_signal_ignored(int signal, bool ignored) {
  const SignalSet wanted = with(dispositions.ignored_by_shell, signal, ignored);
  if (wanted == dispositions.ignored_by_shell || signal_ignored_at_start(signal)) return;
  dispositions.ignored_by_shell = wanted;
  set_signal_action(signal, action_for(signal));
}

void stop_ignoring(int signal) {
  // Marked as examined, so that a later trap is not refused because of what was inherited.
  dispositions.examined |= bit_of(signal);
  dispositions.ignored_at_start &= ~bit_of(signal);
  dispositions.ignored_by_shell &= ~bit_of(signal);
  dispositions.ignored_by_trap &= ~bit_of(signal);
  set_signal_action(signal, action_for(signal));
}

void set_interrupts_fatal(bool interrupts_fatal) {
  fatal.store(interrupts_fatal ? kFatal | kInterrupts : kFatal, std::memory_order_relaxed);
}

void forget_signals() {
  fatal_arrival = 0;
  trap_note.arrived = 0;
  trap_note.traps = 0;
  trap_note.interrupt = false;
}

void detail::sort_signals() {
  // Taken and cleared in one step, so a signal that arrives during the sorting is left for the
  // next poll.
  const SignalSet arrived = trap_note.arrived.exchange(0);
  trap_note.traps |= arrived & trapped;
  if ((arrived & ~trapped & kInterrupts) != 0) trap_note.interrupt = true;
  if (const int signal = fatal_arrival.exchange(0)) {
    // Cancels the handler's wake-up call, which could otherwise go off during the exit.
    alarm(0);
    shell_finish(signal);
  }
}

int take_trapped_signal() {
  if (!trap_pending()) return 0;
  // With signals 2 and 15 waiting, the width is 16 and 15 is taken; the next call gives 2.
  const auto signal = static_cast<int>(std::bit_width(trap_note.traps)) - 1;
  trap_note.traps &= ~bit_of(signal);
  return signal;
}

void clear_interrupt() {
  // Sorts first, or an interrupt noted but not yet sorted would come up again at the next poll.
  poll_signals();
  trap_note.interrupt = false;
}

AboutToExecute::AboutToExecute() {
  // Set before the question is asked: an earlier signal is found in the note, and a later one
  // kills the process at once.
  about_to_execute = true;
  if (!interrupt_pending()) return;
  // Reset by hand, because the destructor does not run if the constructor is left by an exception.
  about_to_execute = false;
  abandon_command();
}

AboutToExecute::~AboutToExecute() { about_to_execute = false; }

}  // namespace velmora::sh
