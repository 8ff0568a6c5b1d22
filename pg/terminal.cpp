#include "pg/terminal.h"

#include <unistd.h>

#include <utility>

#include "pg/signals.h"
#include "pg/status.h"
#include "platform/command.h"
#include "platform/message.h"

namespace velmora::pg {
namespace {

constexpr const char* kDevice = "/dev/tty";

void wait_for_output(int fd) {
  while (tcdrain(fd) != 0 && errno == EINTR) act_on_signals();
}

Descriptor terminit() {
  // Asked from the background, the kernel stops the process group until it has the terminal. Unlike
  // a loop of our own, it knows when that can never happen.
  wait_for_output(STDOUT_FILENO);
  Descriptor device = open_file(kDevice, O_RDWR);
  if (!device) fail(kCannotStart, ":430:Cannot reopen stdout: %s\n", strerror(errno));
  return device;
}

bool set_modes(int fd, const termios& modes) { return tcsetattr(fd, TCSADRAIN, &modes) == 0; }

termios key_by_key(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 1;
  return modes;
}

}  // namespace

Terminal::Terminal() : device_(terminit()), capabilities_(read_capabilities(fd())), out_(fd()) {
  tcgetattr(fd(), &shell_modes_);
  catch_terminal_signals();
}

void Terminal::doclear() {
  out_.write(capabilities_.clear_screen);
  out_.put('\r');
}

void Terminal::drain() {
  out_.flush();
  wait_for_output(fd());
}

bool Terminal::finish() {
  const bool written = out_.finish();
  set_modes(fd(), shell_modes_);
  return written;
}

Keyboard::Keyboard(Terminal& terminal)
    : terminal_(terminal),
      modes_set_(set_modes(terminal.fd(), key_by_key(terminal.shell_modes_))) {}

Keyboard::~Keyboard() {
  // On a suspend the shell may have taken the terminal back already, and no signal may cut this
  // short: the modes must be put right all the same.
  const SignalBlock block;
  terminal_.out().flush();
  if (modes_set_) set_modes(terminal_.fd(), terminal_.shell_modes_);
}

std::optional<char> Keyboard::readch() {
  if (peekc_) return std::exchange(peekc_, std::nullopt);
  if (!terminal_.out().flush()) throw Quit{};
  char byte = 0;
  const ssize_t count = read_interruptibly(terminal_.fd(), {&byte, 1});
  if (count > 0) return byte;
  if (count == 0) throw Quit{};
  if (errno == EINTR) return std::nullopt;
  pfmt(Severity::Error, kReadError, kDevice, strerror(errno));
  throw Quit{.failed = true};
}

bool Keyboard::is_special(int role, char byte) const {
  const cc_t special = terminal_.shell_modes_.c_cc[role];
  return special != _POSIX_VDISABLE && special == static_cast<cc_t>(byte);
}

}  // namespace velmora::pg
