/*
 * Turns the operands of date into times. For parse_date, split cuts the digits into fields
 * according to their number, is_valid checks the ranges, and timegm or in_local_zone computes the
 * time. get_adj consumes its text from the front and accepts it only if nothing is left over.
 */
#include "sysinfo/date/operand.h"

#include "platform/calendar.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::date {
namespace {

constexpr int kFirstYear = 1969;
constexpr int kLongestMonth = 31;
constexpr int kHoursPerDay = 24;

constexpr std::size_t kTimeOnly = 4;
constexpr std::size_t kWithDay = 8;
constexpr std::size_t kWithYear = 10;
constexpr std::size_t kWithCentury = 12;

// Removes the field from `digits`, so the calls must follow the order of the fields in the
// operand.
int take_field(std::string_view& digits, std::size_t width = 2) {
  return static_cast<int>(leading_integer(take_bytes(digits, width)));
}

std::optional<std::tm> split(std::string_view digits, const std::tm& today) {
  const std::size_t form = digits.size();
  const bool known =
      form == kTimeOnly || form == kWithDay || form == kWithYear || form == kWithCentury;
  if (!known || !isnumber(digits)) return std::nullopt;

  // The members not named here are zero, so the time falls on a full minute.
  std::tm fields{.tm_mday = today.tm_mday, .tm_mon = today.tm_mon, .tm_year = today.tm_year};
  if (form >= kWithDay) {
    fields.tm_mon = take_field(digits) - 1;
    fields.tm_mday = take_field(digits);
  }
  fields.tm_hour = take_field(digits);
  fields.tm_min = take_field(digits);
  // Two digits already count from kYearBase: 99 means 1999, and 05 means 1905, which is_valid
  // refuses.
  if (form == kWithYear) fields.tm_year = take_field(digits);
  if (form == kWithCentury) fields.tm_year = take_field(digits, digits.size()) - kYearBase;
  return fields;
}

// Hour 24 begins the next day, and a day that its month lacks lies in the next month.
bool is_valid(const std::tm& fields) {
  // With hour 24, day 0 is the eve of the first: 01002400 is 0:00 on January 1.
  const int first_day = fields.tm_hour == kHoursPerDay ? 0 : 1;
  return fields.tm_mon >= 0 && fields.tm_mon < 12 && fields.tm_mday >= first_day &&
         fields.tm_mday <= kLongestMonth && fields.tm_hour <= kHoursPerDay && fields.tm_min < 60 &&
         fields.tm_year + kYearBase >= kFirstYear;
}

// Read as standard time first, so that the hour that comes twice in autumn means its second turn.
std::time_t in_local_zone(std::tm fields) {
  // mktime rewrites its argument, so it gets a copy and `fields` keeps the hour as typed.
  std::tm standard = fields;
  standard.tm_isdst = 0;
  const std::time_t time = std::mktime(&standard);
  const std::tm local = local_time(time);
  // In daylight time the fields are taken as UTC and the offset is subtracted: 12:00 at an offset
  // of 7200 seconds gives 10:00 UTC.
  return local.tm_isdst > 0 ? timegm(&fields) - local.tm_gmtoff : time;
}

suseconds_t take_microseconds(std::string_view& fraction) {
  suseconds_t microseconds = 0;
  // The weight reaches 0 after six digits, so further digits are consumed but add nothing; "25"
  // gives 250000.
  for (suseconds_t weight = 100'000; !fraction.empty() && is_digit(fraction.front());
       weight /= 10) {
    microseconds += weight * take_field(fraction, 1);
  }
  return microseconds;
}

}  // namespace

std::optional<std::time_t> parse_date(std::string_view operand, const std::tm& today, bool utc) {
  std::optional<std::tm> fields = split(operand, today);
  if (!fields || !is_valid(*fields)) return std::nullopt;
  return utc ? timegm(&*fields) : in_local_zone(*fields);
}

std::optional<timeval> get_adj(std::string_view text) {
  // The sign is kept apart from the seconds because -0.5 has 0 seconds and must still give -500000
  // microseconds.
  const int sign = take_prefix(text, '-') ? -1 : 1;
  timeval adjustment{.tv_sec = sign * take_digits(text)};
  if (take_prefix(text, '.')) adjustment.tv_usec = sign * take_microseconds(text);
  return text.empty() ? std::optional(adjustment) : std::nullopt;
}

}  // namespace velmora::date
