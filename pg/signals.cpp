#include "pg/signals.h"

#include <cerrno>
#include <csignal>

namespace velmora::pg {
namespace {

constinit bool inwait = false;  // an AbandonOnSuspend exists

void onsusp() {
  const DefaultSuspend stop;
  kill(0, SIGTSTP);
}

}  // namespace

void catch_interrupts() {
  for (const int signal : {SIGINT, SIGQUIT}) catch_signal(signal);
}

void catch_terminal_signals() {
  for (const int signal : {SIGTSTP, SIGHUP, SIGTERM}) catch_signal_unless_ignored(signal);
}

void act_on_noted_signals() {
  bool brk_hit = false;
  bool continued = false;
  while (const int signal = take_noted_signal()) {
    switch (signal) {
      case SIGINT:
      case SIGQUIT: brk_hit = true; break;
      case SIGTSTP:
        onsusp();
        continued = true;
        break;
      default: die_by_signal(signal);
    }
  }
  if (brk_hit) throw Interrupt{};
  if (continued && inwait) throw Continued{};
}

bool write_attentively(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    act_on_signals();
    bytes.remove_prefix(write_interruptibly(fd, bytes));
    if (!bytes.empty() && errno != EINTR) return false;
  }
  return true;
}

AbandonOnSuspend::AbandonOnSuspend() { inwait = true; }

AbandonOnSuspend::~AbandonOnSuspend() { inwait = false; }

DefaultSuspend::DefaultSuspend() : catch_susp_(catch_signal_unless_ignored(SIGTSTP)) {
  if (catch_susp_) std::signal(SIGTSTP, SIG_DFL);
}

DefaultSuspend::~DefaultSuspend() {
  if (catch_susp_) catch_signal(SIGTSTP);
}

}  // namespace velmora::pg
