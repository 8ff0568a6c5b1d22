#include "pg/capabilities.h"

#include <term.h>

#include <utility>

// <term.h> makes a macro of the name of every capability.
#undef lines
#undef columns
#undef hard_copy
#undef auto_right_margin
#undef eat_newline_glitch
#undef bell
#undef clear_screen
#undef clr_eol
#undef enter_standout_mode
#undef exit_standout_mode

namespace velmora::pg {
namespace {

std::string padded(const char* name) {
  static std::string bytes;  // tputs has no way to tell its callback where they go
  if (const char* const text = tigetstr(name)) {
    tputs(text, 1, [](int byte) {
      bytes += static_cast<char>(byte);
      return byte;
    });
  }
  return std::exchange(bytes, {});
}

}  // namespace

Capabilities read_capabilities(int fd) {
  Capabilities terminal;
  // The call itself fails for a hard-copy terminal, though it has found the description.
  int found = 0;
  setupterm(nullptr, fd, &found);
  if (found != 1 || cur_term == nullptr) return terminal;

  const int lines = tigetnum("lines");
  const int columns = tigetnum("cols");
  terminal.hard_copy = tigetflag("hc") > 0 || lines < 1;
  if (!terminal.hard_copy) terminal.lines = lines;
  if (columns > 0) terminal.columns = columns;
  terminal.auto_right_margin = tigetflag("am") > 0;
  terminal.eat_newline_glitch = tigetflag("xenl") > 0;
  terminal.bell = padded("bel");
  terminal.clear_screen = padded("clear");
  terminal.clr_eol = padded("el");
  terminal.enter_standout_mode = padded("smso");
  terminal.exit_standout_mode = padded("rmso");
  return terminal;
}

}  // namespace velmora::pg
