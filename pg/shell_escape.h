// The command that runs a command of the shell.
#pragma once

#include <string>
#include <string_view>

#include "pg/pager.h"

namespace velmora::pg {

// Runs `command` on the terminal and waits for it. `typed` is the whole line that asked for it.
void shell_escape(Pager& pager, std::string_view typed, const std::string& command);

}  // namespace velmora::pg
