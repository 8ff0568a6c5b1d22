// What the terminfo data base says about the terminal.
#pragma once

#include <string>

namespace velmora::pg {

// The defaults are those of a terminal that nothing is known about. A string is ready to be
// written, with its padding, and is empty if the terminal lacks it.
struct Capabilities {
  int lines = 24;
  int columns = 80;
  bool hard_copy = true;
  bool auto_right_margin = false;
  bool eat_newline_glitch = false;  // after the last column it wraps only for a further character
  std::string bell;
  std::string clear_screen;
  std::string clr_eol;
  std::string enter_standout_mode;
  std::string exit_standout_mode;
};

// For the type in TERM, and the size of the terminal on this descriptor.
Capabilities read_capabilities(int fd);

}  // namespace velmora::pg
