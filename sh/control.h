// Where break, continue and return meet the loops and function calls that they leave.
#pragma once

namespace velmora::sh {

// While a jump is under way, commands are skipped.
struct Jump {
  enum Kind { None, Break, Continue, Return };

  Kind kind = None;
  int break_count = 0;  // the loop that is meant, counting the innermost as 1

  explicit operator bool() const { return kind != None; }
};

struct Control {
  Jump jump;
  int loop_depth = 0;
  int function_call_depth = 0;
};

inline constinit Control control;

}  // namespace velmora::sh
