// The grammar of an expression, each token of which is one argument.
#pragma once

#include <string>

#include "platform/command.h"

namespace velmora::expr {

// The value of the expression. An error is reported and ends the command. Parentheses may nest to
// any depth.
std::string expres(Arguments arguments);

}  // namespace velmora::expr
