// Integers out of texts, without a locale and without wrapping round.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

constexpr int kOctal = 8;
constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;

// Whether the text is one or more digits and nothing else.
constexpr bool isnumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The value of a text that is all digits, after a '-' if the type is signed; nothing for any other
// text or a value that does not fit.
template <std::integral Integer>
std::optional<Integer> parse_integer(std::string_view text, int base = kDecimal) {
  Integer value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Takes the decimal digits at the start of `text` and gives their value: 0 when there are none, and
// the largest value there is when theirs is larger.
std::int64_t take_digits(std::string_view& text);

// The value of the decimal prefix of a text, after white space and a sign, as `atol` takes it; the
// nearest value there is when it does not fit.
std::int64_t leading_integer(std::string_view text);

}  // namespace velmora
