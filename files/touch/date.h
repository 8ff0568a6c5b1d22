// The date operand: mmddhhmm[yy].
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace velmora::touch {

// Whether an operand is to be taken for a date: all of it is digits. Unlike the isnumber of
// platform/number.h, this holds for an empty operand too, which then fails as a bad date.
bool isnumber(std::string_view operand);

// The instant that a date names in the local time zone; nothing for a bad date. Hour 24, and a day
// that the month does not have, carry over into what follows.
std::optional<std::time_t> gtime(std::string_view date);

}  // namespace velmora::touch
