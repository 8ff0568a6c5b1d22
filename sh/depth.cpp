#include "sh/depth.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

#include "sh/diagnostics.h"

namespace velmora::sh {
namespace {

constexpr rlim_t kLargestStack = rlim_t{128} << 20;

constinit std::uintptr_t first_frame = 0;
constinit std::uintptr_t stack_size = 0;

}  // namespace

// Half of the stack is left: arguments and environment may have taken a quarter, and the report
// and the EXIT trap need room too.
void measure_stack() {
  if (first_frame == 0) first_frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  rlimit limit{};
  getrlimit(RLIMIT_STACK, &limit);
  stack_size = std::min(limit.rlim_cur, kLargestStack);
  detail::stack_limit = StackLimit(first_frame - stack_size / 2);
}

void detail::too_deep() {
  stack_limit = StackLimit(first_frame - stack_size / 2 - stack_size / 8);
  out_of_memory();
}

}  // namespace velmora::sh
