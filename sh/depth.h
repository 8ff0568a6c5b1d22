// Keeps recursion within the machine's stack: too deep a nesting is the fatal "Out of memory".
#pragma once

#include <cstdint>

namespace velmora::sh {

// Learns the stack's limit; the first call takes its caller's frame for the stack's start.
void measure_stack();

namespace detail {
inline constinit std::uintptr_t deepest_frame = 0;
[[noreturn]] void too_deep();
}  // namespace detail

// For every function that input can make recur.
inline void check_depth() {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (frame < detail::deepest_frame) [[unlikely]]
    detail::too_deep();
}

}  // namespace velmora::sh
