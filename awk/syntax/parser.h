// From the program text to its tree.
#pragma once

#include "awk/data/record.h"
#include "awk/data/variables.h"
#include "awk/diagnostics.h"
#include "awk/syntax/source.h"
#include "awk/syntax/tree.h"

namespace velmora::awk {

// Thrown for a name, number or comment that is longer than a token may be.
struct TokenTooLong {
  static constexpr int kLimit = 200;  // with the character that follows it
};

// The tree is fit to run only if `diagnostics` has seen no syntax error.
Program parse_program(Source& source, Variables& variables, Record& record,
                      Diagnostics& diagnostics);

}  // namespace velmora::awk
