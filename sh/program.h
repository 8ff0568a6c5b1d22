// Executing a program; or, for a text file that the system cannot execute, a new shell to run it.
#pragma once

#include <sys/types.h>

#include <optional>

#include "platform/command.h"

namespace velmora::sh {

// Replaces this process. Tries the directory at `position` first, if that is known, and then the
// whole search path. Every failure is fatal.
[[noreturn]] void exec_along_path(Arguments argv, int position = 0);

// Starts the program as a child that is like the shell in all else, without the cost of copying the
// shell. Gives nothing, and says nothing, unless the first try succeeds.
std::optional<pid_t> spawn_program(Arguments argv, int position);

}  // namespace velmora::sh
