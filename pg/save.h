// The command that saves the input in a file.
#pragma once

#include <string>

#include "pg/pager.h"

namespace velmora::pg {

// Tells on the prompt line how it went. May throw Interrupt.
void save_input(Pager& pager, Input& input, const std::string& name);

}  // namespace velmora::pg
