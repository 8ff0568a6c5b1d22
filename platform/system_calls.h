// The system's extended calls, as far as the host can stand in for them.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// Sets the nice value of this process, if it has the right to: the lower, the more favoured.
void set_priority(int nice);

// The value of a named kernel setting; nothing, with errno set, if it cannot be read.
std::optional<int> kernel_setting(std::string_view name);

}  // namespace velmora
