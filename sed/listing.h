// The l command.
#pragma once

#include <string_view>

#include "platform/writer.h"

namespace velmora::sed {

// Writes the text and a newline, with every character visible and long lines folded.
void list(std::string_view text, Writer& out);

}  // namespace velmora::sed
