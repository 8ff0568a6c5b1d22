// Setting the clock. A function that fails leaves the reason in errno.
#pragma once

#include <ctime>

namespace velmora {

[[nodiscard]] inline bool stime(std::time_t time) {
  const timespec whole_seconds{.tv_sec = time};
  return clock_settime(CLOCK_REALTIME, &whole_seconds) == 0;
}

}  // namespace velmora
