// The two operands of date that change the clock.
#pragma once

#include <sys/time.h>

#include <ctime>
#include <optional>
#include <string_view>

namespace velmora::date {

// The time that hhmm or mmddhhmm[[cc]yy] names, in UTC or else in the local time zone; what it
// leaves out is taken from `today`. Nothing if it names no time.
std::optional<std::time_t> parse_date(std::string_view operand, const std::tm& today, bool utc);

// The value of [-]sss[.fff]; both parts have the sign. Nothing for any other text.
std::optional<timeval> get_adj(std::string_view text);

}  // namespace velmora::date
