#include "platform/system_calls.h"

#include <sys/resource.h>

#include <cerrno>

namespace velmora {

void set_priority(int nice) { setpriority(PRIO_PROCESS, 0, nice); }

std::optional<int> kernel_setting(std::string_view name) {
  if (name == "enable_lockd") return 0;  // the host has no such switch
  errno = EINVAL;
  return std::nullopt;
}

}  // namespace velmora
