// Makes a program's system calls go wrong, one at a time, by running it under strace.
//
// Each of these leaves the file "trace" in the current directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"

namespace velmora::test {

// The `nth` call of this name that the process makes.
struct Call {
  std::string name;
  int nth = 0;
  std::string file;              // the first that it is about, from the current directory
  bool counted_on_file = false;  // `nth` counts only the calls about that file
};

// `options` are strace's, such as "--inject=rename:error=EXDEV".
Outcome run_traced(Invocation invocation, const std::vector<std::string>& options);

// The calls that move data, names, modes or times in an undisturbed run, which must succeed. Only
// those about files below the current directory count, which the loader's are not.
std::vector<Call> calls_of(const Invocation& invocation);

// The calls of an undisturbed run, which must succeed, for whose lines in the trace `wanted` holds.
std::vector<Call> calls_where(const Invocation& invocation,
                              const std::function<bool(const std::string& line)>& wanted);

// `fault` is "error=EIO", "signal=KILL" or the like.
Outcome run_with_fault(const Invocation& invocation, const Call& call, std::string_view fault);

}  // namespace velmora::test
