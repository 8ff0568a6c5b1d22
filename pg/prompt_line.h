// The last line of the screen: a message or none, the prompt, and the command being typed.
#pragma once

#include <string_view>

#include "pg/terminal.h"

namespace velmora::pg {

class PromptLine {
 public:
  PromptLine(Terminal& terminal, bool soflag) : terminal_(terminal), soflag_(soflag) {}

  // Writes a prompt or a message, in standout mode if that is wanted.
  void sopr(std::string_view text);

  // Writes what was typed, and takes it back.
  void echo(std::string_view text);
  void rub_out(std::string_view text);

  // Whether the text can be echoed without reaching the right margin, once the text `replaced` at
  // the end of the line has been rubbed out.
  bool has_room_for(std::string_view text, std::string_view replaced = {}) const;

  // Erases the line, or on paper leaves it.
  void kill_line();

 private:
  Terminal& terminal_;
  bool soflag_;
  int promptlen_ = 0;  // in columns
};

}  // namespace velmora::pg
