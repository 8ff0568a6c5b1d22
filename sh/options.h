// The shell's one-letter options, and the text of $-.
#pragma once

#include <string_view>

#include "platform/command.h"

namespace velmora::sh {

// Applies the first word if it is an option word; a second is an operand. Gives the words left.
// `command_string` takes the operand of -c. It is null for the set builtin, which may not use that
// letter, nor any other that only makes sense at the start.
Arguments parse_flag_args(Arguments words, const char** command_string);

// Turns on an option that the shell finds it needs; its letter goes last in $-.
void imply_option(char letter);

// Turns all options and modes off.
void clear_flags();

std::string_view flag_string();

}  // namespace velmora::sh
