// The system's signal numbers and names, which are not the host's.
//
// Whatever a user sees or types is a system number; whatever goes to the kernel is a host number.
// The one table below gives both, and a command that names a signal in its code takes the number
// from it, by the name, so that nothing else can disagree with it.
#pragma once

#include <array>
#include <csignal>
#include <optional>
#include <string_view>

namespace velmora {

namespace detail {

struct Signal {
  std::string_view name;  // without "SIG"
  int host;
  std::string_view description;
};

// By system number; 0 is no signal, and is named "EXIT". The host has no EMT, and no use for its
// STKFLT.
inline constexpr std::array<Signal, 32> kSignals = {{
    {"EXIT", 0, "UNKNOWN SIGNAL"},
    {"HUP", SIGHUP, "Hangup"},
    {"INT", SIGINT, "Interrupt"},
    {"QUIT", SIGQUIT, "Quit"},
    {"ILL", SIGILL, "Illegal Instruction"},
    {"TRAP", SIGTRAP, "Trace/Breakpoint Trap"},
    {"ABRT", SIGABRT, "Abort"},
    {"EMT", SIGSTKFLT, "Emulation Trap"},
    {"FPE", SIGFPE, "Arithmetic Exception"},
    {"KILL", SIGKILL, "Killed"},
    {"BUS", SIGBUS, "Bus Error"},
    {"SEGV", SIGSEGV, "Segmentation Fault"},
    {"SYS", SIGSYS, "Bad System Call"},
    {"PIPE", SIGPIPE, "Broken Pipe"},
    {"ALRM", SIGALRM, "Alarm Clock"},
    {"TERM", SIGTERM, "Terminated"},
    {"USR1", SIGUSR1, "User Signal 1"},
    {"USR2", SIGUSR2, "User Signal 2"},
    {"CLD", SIGCHLD, "Child Status Changed"},
    {"PWR", SIGPWR, "Power-Fail/Restart"},
    {"WINCH", SIGWINCH, "Window Size Change"},
    {"URG", SIGURG, "Urgent Socket Condition"},
    {"POLL", SIGPOLL, "Pollable Event"},
    {"STOP", SIGSTOP, "Stopped (signal)"},
    {"TSTP", SIGTSTP, "Stopped (user)"},
    {"CONT", SIGCONT, "Continued"},
    {"TTIN", SIGTTIN, "Stopped (tty input)"},
    {"TTOU", SIGTTOU, "Stopped (tty output)"},
    {"VTALRM", SIGVTALRM, "Virtual Timer Expired"},
    {"PROF", SIGPROF, "Profiling Timer Expired"},
    {"XCPU", SIGXCPU, "Cpu Limit Exceeded"},
    {"XFSZ", SIGXFSZ, "File Size Limit Exceeded"},
}};

}  // namespace detail

// The system's signals are 1 to 31; 0 is no signal.
constexpr int kSignalCount = detail::kSignals.size();

// The system's number of a signal that the code names; a name that the system lacks does not
// compile.
consteval int signal_number(std::string_view name) {
  for (int number = 0; number < kSignalCount; ++number) {
    if (detail::kSignals[static_cast<std::size_t>(number)].name == name) return number;
  }
  throw "no such signal";
}

// The host's number for one of the system's, which must be below kSignalCount.
int host_signal(int number);

// The system's number for one of the host's. One that the system lacks is a real-time signal, and
// keeps its number, which is kSignalCount or more.
int system_signal(int host_number);

// The name without "SIG", and what the signal means; `number` must be below kSignalCount.
std::string_view signal_name(int number);
std::string_view signal_description(int number);

// The system's number for a name without "SIG".
std::optional<int> signal_named(std::string_view name);

}  // namespace velmora
