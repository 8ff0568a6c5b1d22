// Values that come from the command line: those of -F and -v, and operands such as `x=1`.
#pragma once

#include <string>
#include <string_view>

#include "awk/data/variables.h"
#include "awk/diagnostics.h"

namespace velmora::awk {

constexpr std::string_view kNewlineInString = ":83:Newline in string %.10s ...";

// The value with its backslash escapes processed. One that is too long is a syntax error.
std::string unescape(std::string_view value, Diagnostics& diagnostics);

// Performs an assignment that is_assignment_arg has accepted.
void cmdline_assign(std::string_view assignment, Variables& variables, Diagnostics& diagnostics);

}  // namespace velmora::awk
