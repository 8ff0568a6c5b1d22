// Where print, printf and getline point: at the main output or input, or at a file or a command.
#pragma once

#include <cstdint>

namespace velmora::awk {

enum class Redirection : std::uint8_t { None, ToFile, Append, ToCommand, FromFile, FromCommand };

}  // namespace velmora::awk
