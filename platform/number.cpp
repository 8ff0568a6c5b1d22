/*
 * Both functions cut a run of decimal digits off the text and let parse_integer convert it. As the
 * run holds nothing but digits, a failed conversion means a value out of range, which becomes the
 * nearest limit.
 */
#include "platform/number.h"

#include <limits>

#include "platform/text.h"

namespace velmora {
namespace {

using Limits = std::numeric_limits<std::int64_t>;

}  // namespace

std::int64_t take_digits(std::string_view& text) {
  const std::string_view digits = take_digit_run(text);
  return digits.empty() ? 0 : parse_integer<std::int64_t>(digits).value_or(Limits::max());
}

std::int64_t leading_integer(std::string_view text) {
  take_all_of(text, " \t\n\v\f\r");
  const bool negative = take_prefix(text, '-');
  if (!negative) take_prefix(text, '+');
  const std::string_view digits = take_digit_run(text);
  if (digits.empty()) return 0;
  const std::optional<std::int64_t> magnitude = parse_integer<std::int64_t>(digits);
  if (!magnitude) return negative ? Limits::min() : Limits::max();
  // Negating cannot overflow, since the magnitude is at most the maximum.
  return negative ? -*magnitude : *magnitude;
}

}  // namespace velmora
