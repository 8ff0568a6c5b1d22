// Times as text, in the locale and time zone in force.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace velmora {

constexpr int kYearBase = 1900;  // of tm_year

// The broken-down time. One beyond the calendar gives that of time 0.
std::tm local_time(std::time_t time);
std::tm universal_time(std::time_t time);

// Formats a broken-down time, to any length. The conversions are
//
//   %a %A %b %B %c %d %D %e %h %H %I %j %m %M %n %p %r %R %S %t %T %U %w %W %x %X %y %Y %Z %%
//
// as in ISO C, and %C, the full date and time. Any other is copied as it stands.
std::string ascftime(std::string_view format, const std::tm& time);

inline std::string cftime(std::string_view format, std::time_t time) {
  return ascftime(format, local_time(time));
}

}  // namespace velmora
