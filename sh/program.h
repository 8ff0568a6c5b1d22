// Replaces this process by a program; or, for a text file that the system cannot execute, by a new
// shell that runs it.
#pragma once

#include "platform/command.h"

namespace velmora::sh {

// Tries the directory at `position` first, if that is known, and then the whole search path. Every
// failure is fatal.
[[noreturn]] void exec_along_path(Arguments argv, int position = 0);

}  // namespace velmora::sh
