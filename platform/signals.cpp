#include "platform/signals.h"

#include <algorithm>
#include <array>
#include <csignal>

#include "platform/catalog.h"

namespace velmora {
namespace {

struct Signal {
  int host;
  std::string_view name;
  std::string_view description;
};

// By system number. The host has no EMT, and no use for its STKFLT.
constexpr std::array<Signal, kSignalCount> kSignals = {{
    {0, "EXIT", "UNKNOWN SIGNAL"},
    {SIGHUP, "HUP", "Hangup"},
    {SIGINT, "INT", "Interrupt"},
    {SIGQUIT, "QUIT", "Quit"},
    {SIGILL, "ILL", "Illegal Instruction"},
    {SIGTRAP, "TRAP", "Trace/Breakpoint Trap"},
    {SIGABRT, "ABRT", "Abort"},
    {SIGSTKFLT, "EMT", "Emulation Trap"},
    {SIGFPE, "FPE", "Arithmetic Exception"},
    {SIGKILL, "KILL", "Killed"},
    {SIGBUS, "BUS", "Bus Error"},
    {SIGSEGV, "SEGV", "Segmentation Fault"},
    {SIGSYS, "SYS", "Bad System Call"},
    {SIGPIPE, "PIPE", "Broken Pipe"},
    {SIGALRM, "ALRM", "Alarm Clock"},
    {SIGTERM, "TERM", "Terminated"},
    {SIGUSR1, "USR1", "User Signal 1"},
    {SIGUSR2, "USR2", "User Signal 2"},
    {SIGCHLD, "CLD", "Child Status Changed"},
    {SIGPWR, "PWR", "Power-Fail/Restart"},
    {SIGWINCH, "WINCH", "Window Size Change"},
    {SIGURG, "URG", "Urgent Socket Condition"},
    {SIGPOLL, "POLL", "Pollable Event"},
    {SIGSTOP, "STOP", "Stopped (signal)"},
    {SIGTSTP, "TSTP", "Stopped (user)"},
    {SIGCONT, "CONT", "Continued"},
    {SIGTTIN, "TTIN", "Stopped (tty input)"},
    {SIGTTOU, "TTOU", "Stopped (tty output)"},
    {SIGVTALRM, "VTALRM", "Virtual Timer Expired"},
    {SIGPROF, "PROF", "Profiling Timer Expired"},
    {SIGXCPU, "XCPU", "Cpu Limit Exceeded"},
    {SIGXFSZ, "XFSZ", "File Size Limit Exceeded"},
}};

struct Synonym {
  std::string_view name;
  int host;
};

constexpr Synonym kSynonyms[] = {{"IOT", SIGABRT}, {"CHLD", SIGCHLD}, {"IO", SIGPOLL}};

const Signal& signal_at(int number) { return kSignals[static_cast<std::size_t>(number)]; }

std::optional<int> find_signal(const auto& key, auto field) {
  const auto found = std::ranges::find(kSignals, key, field);
  if (found == kSignals.end()) return std::nullopt;
  return static_cast<int>(found - kSignals.begin());
}

}  // namespace

int host_signal(int number) { return signal_at(number).host; }

int system_signal(int host_number) {
  return find_signal(host_number, &Signal::host).value_or(host_number);
}

std::string_view signal_name(int number) { return signal_at(number).name; }

std::string_view signal_description(int number) {
  constexpr int kFirstText = 4;
  return find_catalog_text("qvlibc", number + kFirstText).value_or(signal_at(number).description);
}

std::optional<int> signal_named(std::string_view name) {
  for (const Synonym& synonym : kSynonyms) {
    if (synonym.name == name) return system_signal(synonym.host);
  }
  return find_signal(name, &Signal::name);
}

}  // namespace velmora
