// Numbers and counts of display lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/number.h"

namespace velmora::pg {

using LineNumber = std::int64_t;  // the first line is 1

// Beyond the end of any input, yet a few such distances can be added without overflow.
constexpr LineNumber kFarAway = LineNumber{1} << 60;

inline LineNumber take_count(std::string_view& text) {
  return std::min(take_digits(text), kFarAway);
}

}  // namespace velmora::pg
