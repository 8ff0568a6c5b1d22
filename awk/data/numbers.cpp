/*
 * Reads the decimal number at the start of a string, and decides whether a whole string counts as
 * one. The two questions are separate, so `12abc` has the value 12 without looking numeric. Plain
 * integers of few digits are summed directly, and the rest go through the standard parser.
 */
#include "awk/data/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "awk/text.h"
#include "platform/number.h"
#include "platform/text.h"

namespace velmora::awk {
namespace {

bool take_either(std::string_view& text, char one, char other) {
  if (text.empty() || (text.front() != one && text.front() != other)) return false;
  text.remove_prefix(1);
  return true;
}

// The value of a text that begins with a digit or a point.
double unsigned_decimal(std::string_view text) {
  double number = 0;
  // On a range error from_chars leaves `number` alone but still sets `end`, so strtod gets exactly
  // the same characters.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc::result_out_of_range) return number;
  return std::strtod(std::string(text.data(), end).c_str(), nullptr);  // infinity, or next to 0
}

}  // namespace

double decimal_prefix(std::string_view text) {
  constexpr std::size_t kExactDigits = 15;
  take_while(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
  const double sign = text.starts_with('-') ? -1 : 1;
  take_either(text, '+', '-');

  std::string_view rest = text;
  const std::string_view digits = take_digit_run(rest);
  if (digits.empty() && !(rest.size() > 1 && rest[0] == '.' && is_digit(rest[1]))) return 0;
  // Fifteen digits stay below 2^53, so the sum below converts to a double exactly. `rest` is a
  // copy, and `text` still has the whole number for the parser.
  if (digits.size() > kExactDigits || rest.starts_with('.') || take_either(rest, 'e', 'E')) {
    return sign * unsigned_decimal(text);
  }
  std::int64_t whole = 0;
  for (const char digit : digits) whole = whole * 10 + (digit - '0');
  return sign * static_cast<double>(whole);
}

bool looks_numeric(std::string_view text) {
  constexpr int kMaxMagnitude = 37;  // in digits before the point, and as an exponent
  const auto white = [](char c) { return is_white(c); };
  take_while(text, white);
  take_either(text, '+', '-');

  const std::string_view whole = take_digit_run(text);
  std::string_view fraction;
  if (take_prefix(text, '.')) fraction = take_digit_run(text);
  if ((whole.empty() && fraction.empty()) || whole.size() > kMaxMagnitude) return false;

  if (take_either(text, 'e', 'E')) {
    take_either(text, '+', '-');
    std::string_view exponent = take_digit_run(text);
    // At most two digits, so `1e005` is not numeric although `1e5` is.
    if (exponent.empty() || exponent.size() > 2) return false;
    if (take_digits(exponent) > kMaxMagnitude) return false;
  }
  return std::ranges::all_of(text, white);
}

}  // namespace velmora::awk
