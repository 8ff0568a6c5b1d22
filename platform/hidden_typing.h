// Keeps a terminal from echoing, for a scope. Signals are the caller's concern.
#pragma once

#include <termios.h>

namespace velmora {

class HiddenTyping {
 public:
  enum class TypedAhead { Kept = TCSADRAIN, Dropped = TCSAFLUSH };

  HiddenTyping(int terminal, TypedAhead typed_ahead) : terminal_(terminal) {
    if (tcgetattr(terminal, &modes_) != 0) return;
    termios quiet = modes_;
    quiet.c_lflag &= ~tcflag_t{ECHO | ECHOE | ECHOK | ECHONL};
    hidden_ = tcsetattr(terminal, static_cast<int>(typed_ahead), &quiet) == 0;
  }
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;
  ~HiddenTyping() {
    if (hidden_) tcsetattr(terminal_, TCSANOW, &modes_);
  }

  // False if the descriptor is no terminal, or its echo could not be turned off.
  explicit operator bool() const { return hidden_; }

 private:
  int terminal_;
  termios modes_{};
  bool hidden_ = false;
};

}  // namespace velmora
