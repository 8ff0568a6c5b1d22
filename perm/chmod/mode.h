// What a mode operand, octal or symbolic, makes of a file's mode.
//
// The set-group-ID bit has two meanings: on a file that its group cannot execute, it asks for
// mandatory locking. The symbolic form keeps the two apart.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace velmora::chmod {

// The new permission bits for a file whose mode, with its type, is `current`. If the operand does
// not suit this file, a warning names it and the bits are the current ones. If it can suit no file,
// that is reported and ends the command.
mode_t parse_mode(std::string_view operand, mode_t current, std::string_view name);

}  // namespace velmora::chmod
