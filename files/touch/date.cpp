#include "files/touch/date.h"

#include <algorithm>
#include <chrono>

#include "platform/calendar.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::touch {
namespace {

namespace chrono = std::chrono;

constexpr int kEarliestYear = 1969;  // two digits name one of the hundred years from this one on

// Takes the next two digits; nothing if there are none or their value is not in the range.
std::optional<int> gpair(std::string_view& digits, int lowest, int highest) {
  if (digits.size() < 2) return std::nullopt;
  const std::optional<int> value = parse_integer<int>(digits.substr(0, 2));
  digits.remove_prefix(2);
  return value >= lowest && value <= highest ? value : std::nullopt;
}

int full_year(std::optional<int> two_digits) {
  if (!two_digits) return kYearBase + local_time(std::time(nullptr)).tm_year;
  const int year = kYearBase + *two_digits;
  return year < kEarliestYear ? year + 100 : year;
}

// Standard time decides which offset is in force, so an hour that the clocks skip or repeat has
// one meaning like any other.
std::time_t from_wall_clock(std::time_t wall_clock) {
  tzset();
  return wall_clock - local_time(wall_clock + timezone).tm_gmtoff;
}

}  // namespace

bool isnumber(std::string_view operand) { return std::ranges::all_of(operand, is_digit); }

std::optional<std::time_t> gtime(std::string_view date) {
  const std::optional<int> month = gpair(date, 1, 12);
  const std::optional<int> day = gpair(date, 1, 31);
  const std::optional<int> hour = gpair(date, 0, 24);
  const std::optional<int> minute = gpair(date, 0, 59);
  if (!month || !day || !hour || !minute) return std::nullopt;

  const chrono::sys_days first_of_month = chrono::year(full_year(gpair(date, 0, 99))) / *month / 1;
  const chrono::sys_seconds wall_clock =
      first_of_month + chrono::days(*day - 1) + chrono::hours(*hour) + chrono::minutes(*minute);
  return from_wall_clock(wall_clock.time_since_epoch().count());
}

}  // namespace velmora::touch
