// Reads a command on the prompt line, with an echo and line editing of its own. A key that can be
// no part of a command is refused as it is typed.
#pragma once

#include <optional>
#include <string>

#include "pg/prompt_line.h"
#include "pg/terminal.h"

namespace velmora::pg {

// The command, with the prompt line erased; nothing if the line was killed or a signal is noted.
// With `nflag`, a one-key command needs no newline.
std::optional<std::string> ttyin(Terminal& terminal, PromptLine& line, bool nflag);

}  // namespace velmora::pg
