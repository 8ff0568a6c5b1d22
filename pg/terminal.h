// The controlling terminal: pages go to it and commands come from it.
//
// It is in the modes that the shell left it in, except while a Keyboard exists.
#pragma once

#include <termios.h>

#include <optional>

#include "pg/capabilities.h"
#include "platform/descriptor.h"
#include "platform/writer.h"

namespace velmora::pg {

class Terminal {
 public:
  // Waits until the pager is in the foreground. Ends the command if there is no terminal to open.
  Terminal();

  const Capabilities& capabilities() const { return capabilities_; }
  int fd() const { return device_.get(); }
  Writer& out() { return out_; }

  void ring_bell() { out_.write(capabilities_.bell); }
  void doclear();

  // Waits until all output has reached the screen. May throw Interrupt.
  void drain();

  // Writes what is left and sets the shell's modes once more. False, after a report, if any output
  // was lost.
  [[nodiscard]] bool finish();

 private:
  friend class Keyboard;

  Descriptor device_;
  termios shell_modes_{};
  Capabilities capabilities_;
  Writer out_;
};

// While it exists, keys arrive one by one and are not echoed.
class Keyboard {
 public:
  explicit Keyboard(Terminal& terminal);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  ~Keyboard();

  // Flushes the output and waits for a byte; nothing if a signal is noted. Throws Quit when the
  // terminal is gone.
  std::optional<char> readch();

  void push_back(char byte) { peekc_ = byte; }

  bool is_erase(char byte) const { return is_special(VERASE, byte); }
  bool is_kill(char byte) const { return is_special(VKILL, byte); }

 private:
  bool is_special(int role, char byte) const;

  Terminal& terminal_;
  bool modes_set_;
  std::optional<char> peekc_;
};

}  // namespace velmora::pg
