// Numbers out of strings, and integers out of numbers.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace velmora::awk {

// The value of the decimal number that a text begins with, after white space; 0 if there is none.
double decimal_prefix(std::string_view text);

// Whether the whole text is a decimal number of moderate size, with white space around it or not.
bool looks_numeric(std::string_view text);

// Truncates toward zero. A number that is too large gives the nearest integer there is, NaN 0.
inline std::int64_t to_integer(double number) {
  using Limits = std::numeric_limits<std::int64_t>;
  constexpr double kBound = 0x1p63;
  if (number > -kBound && number < kBound) [[likely]] {
    return static_cast<std::int64_t>(number);
  }
  return number > 0 ? Limits::max() : number < 0 ? Limits::min() : 0;
}

}  // namespace velmora::awk
