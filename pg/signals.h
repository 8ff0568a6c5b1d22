// What the pager does about signals. They are noted when they arrive, and acted on by
// `act_on_signals`, which whatever waits or takes long calls often.
#pragma once

#include <string_view>

#include "platform/interrupt.h"

namespace velmora::pg {

// Thrown for an interrupt or a quit. Where nothing catches it sooner, it ends the pager.
struct Interrupt {};

// Thrown when the pager is continued after a suspend, while an AbandonOnSuspend exists.
struct Continued {};

void catch_interrupts();

// Catches the signals that would stop or end the pager with the terminal in its own modes.
void catch_terminal_signals();

void act_on_noted_signals();

// Throws Interrupt, suspends the pager until it is continued, or dies of the signal. The terminal
// must be in the shell's modes.
inline void act_on_signals() {
  if (signal_noted()) [[unlikely]] {
    act_on_noted_signals();
  }
}

// As write_all, but acts on signals, also while the reader keeps it waiting.
[[nodiscard]] bool write_attentively(int fd, std::string_view bytes);

// For a scope, the work in hand is not taken up again after a suspend.
class AbandonOnSuspend {
 public:
  AbandonOnSuspend();
  AbandonOnSuspend(const AbandonOnSuspend&) = delete;
  AbandonOnSuspend& operator=(const AbandonOnSuspend&) = delete;
  ~AbandonOnSuspend();
};

// For a scope, a suspend signal that was being caught stops the pager at once.
class DefaultSuspend {
 public:
  DefaultSuspend();
  DefaultSuspend(const DefaultSuspend&) = delete;
  DefaultSuspend& operator=(const DefaultSuspend&) = delete;
  ~DefaultSuspend();

 private:
  bool catch_susp_;
};

}  // namespace velmora::pg
