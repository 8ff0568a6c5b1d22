// How a shell begins: as a new program, or anew in a process that has found a script to run.
#pragma once

#include <string_view>

#include "platform/command.h"
#include "platform/descriptor.h"

namespace velmora::sh {

// Memory, messages, signals and variables: what any of the shell's code may take for granted.
void set_up_process(char* const* environment);

// `argv` begins with the name that the shell was started under.
[[noreturn]] void run_shell(Arguments argv);

// Leaves by an exception, even in a forked child, and begins anew in run_shell. Only the
// environment and the functions are kept. `argv` begins with the command's name.
[[noreturn]] void restart_with_script(Descriptor script, std::string_view path, Arguments argv);

}  // namespace velmora::sh
