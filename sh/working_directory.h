// The name of the current directory, which is remembered for as long as it leads there.
#pragma once

#include <string_view>

namespace velmora::sh {

// Empty, with the reason in errno, if it cannot be found. Lasts until the next call.
std::string_view cwd_current();

}  // namespace velmora::sh
