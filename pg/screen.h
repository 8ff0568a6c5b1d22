// Paging one input.
#pragma once

#include <cstddef>

#include "pg/input.h"
#include "pg/pager.h"

namespace velmora::pg {

// Shows the input of the operand `pager.fnum` until its end, or a command, leads to another; gives
// the number of operands to move on by. Throws Quit or Interrupt to end the pager.
std::ptrdiff_t screen(Pager& pager, Input& input);

}  // namespace velmora::pg
