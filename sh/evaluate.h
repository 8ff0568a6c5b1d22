// The way back into the executor, for the stages before it and beside it: traps, eval, the dot
// command and command substitution all turn text into commands.
#pragma once

#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace velmora::sh {

// Parse all of the text or file, and then run it in this shell.
void eval_string(std::string_view text);
void eval_file(Descriptor file, std::string_view name);

// Runs the commands in a child and gives its output; its status becomes the shell's. An item may be
// growing on the word stack meanwhile.
std::string command_subst(std::string_view text);

}  // namespace velmora::sh
