#include "platform/number.h"

#include <algorithm>
#include <limits>

namespace velmora {
namespace {

using Limits = std::numeric_limits<std::int64_t>;

std::string_view take_digit_run(std::string_view& text) {
  const std::string_view digits(text.begin(), std::ranges::find_if_not(text, is_digit));
  text.remove_prefix(digits.size());
  return digits;
}

}  // namespace

std::int64_t take_digits(std::string_view& text) {
  const std::string_view digits = take_digit_run(text);
  return digits.empty() ? 0 : parse_integer<std::int64_t>(digits).value_or(Limits::max());
}

std::int64_t leading_integer(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const std::string_view digits = take_digit_run(text);
  if (digits.empty()) return 0;
  const std::optional<std::int64_t> magnitude = parse_integer<std::int64_t>(digits);
  if (!magnitude) return negative ? Limits::min() : Limits::max();
  return negative ? -*magnitude : *magnitude;
}

}  // namespace velmora
