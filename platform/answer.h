// The user's answer to a question.
#pragma once

#include <string_view>

namespace velmora {

struct Answer {
  bool yes = false;       // the line began with 'y'
  bool complete = false;  // the line ended before the input did
  bool failed = false;    // a read failed, which has been reported; the answer is then no
};

// Reads one line from standard input and not a byte more: the rest may be another program's. Any
// byte of `line_ends` ends the line.
Answer read_answer(std::string_view line_ends = "\n");

}  // namespace velmora
