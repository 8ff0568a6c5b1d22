// Keeps recursion within the machine's stack: too deep a nesting is the fatal "Out of memory".
#pragma once

#include "platform/stack.h"

namespace velmora::sh {

// Learns the stack's limit; the first call takes its caller's frame for the stack's start.
void measure_stack();

namespace detail {
inline constinit StackLimit stack_limit;
[[noreturn]] void too_deep();
}  // namespace detail

// For every function that input can make recur.
inline void check_depth() {
  if (detail::stack_limit.reached()) [[unlikely]] {
    detail::too_deep();
  }
}

}  // namespace velmora::sh
