#include "platform/password.h"

#include <csignal>
#include <tuple>

#include "platform/deferred_signals.h"
#include "platform/descriptor.h"
#include "platform/hidden_typing.h"
#include "platform/interrupt.h"

namespace velmora {

bool Password::getpass(std::string_view prompt) {
  const Descriptor terminal = open_file("/dev/tty", O_RDWR);
  if (!terminal) return false;
  // No signal may leave the echo off; and after a suspend the shell would turn it on too soon.
  const DeferredSignals deferred;
  const IgnoredSignal suspend(SIGTSTP);
  const HiddenTyping hidden(terminal.get(), HiddenTyping::TypedAhead::Dropped);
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
