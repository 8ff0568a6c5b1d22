#include "platform/password.h"

#include <termios.h>

#include <csignal>
#include <tuple>

#include "platform/deferred_signals.h"
#include "platform/descriptor.h"
#include "platform/interrupt.h"

namespace velmora {
namespace {

// Turns the echo off for a scope, and puts off the signals that would leave it so.
class HiddenInput {
 public:
  HiddenInput(int terminal, const termios& modes) : terminal_(terminal), modes_(modes) {
    termios hidden = modes;
    hidden.c_lflag &= ~tcflag_t{ECHO | ECHONL};
    hidden_ = tcsetattr(terminal, TCSAFLUSH, &hidden) == 0;
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

  ~HiddenInput() { tcsetattr(terminal_, TCSANOW, &modes_); }

  explicit operator bool() const { return hidden_; }

 private:
  int terminal_;
  termios modes_;
  bool hidden_ = false;
  DeferredSignals deferred_;
  IgnoredSignal suspend_{SIGTSTP};  // the shell would turn the echo on for the rest of the word
};

}  // namespace

bool Password::getpass(std::string_view prompt) {
  const Descriptor terminal = open_file("/dev/tty", O_RDWR);
  termios modes{};
  if (!terminal || tcgetattr(terminal.get(), &modes) != 0) return false;
  const HiddenInput hidden(terminal.get(), modes);
  const bool answered = hidden && write_all(terminal.get(), prompt) && read_line(terminal.get());
  std::ignore = write_all(terminal.get(), "\n");
  return answered;
}

// Byte by byte: what is typed after the line belongs to the next reader.
bool Password::read_line(int terminal) {
  for (char& byte : text_) {
    const ssize_t count = read_interruptibly(terminal, {&byte, 1});
    if (count < 0) return false;
    if (count == 0 || byte == '\n') {
      byte = '\0';
      return true;
    }
  }
  text_.back() = '\0';
  return false;
}

}  // namespace velmora
