// Bytes and texts, whatever the locale: classes of ASCII characters, and taking a text apart.
//
// Each `take_` function removes what it gives from the start of the text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_control(char c) { return static_cast<unsigned char>(c) < ' ' || c == '\177'; }

constexpr bool is_one_of(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

// Whether the text began with the prefix.
constexpr bool take_prefix(std::string_view& text, char prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(1);
  return true;
}

constexpr bool take_prefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// So many bytes, or all if there are fewer.
constexpr std::string_view take_bytes(std::string_view& text, std::size_t count) {
  const std::string_view taken(text.data(), std::min(count, text.size()));
  text.remove_prefix(taken.size());
  return taken;
}

constexpr std::string_view take_while(std::string_view& text, auto wanted) {
  std::size_t length = 0;
  while (length < text.size() && wanted(text[length])) ++length;
  return take_bytes(text, length);
}

constexpr std::string_view take_all_of(std::string_view& text, std::string_view set) {
  return take_bytes(text, text.find_first_not_of(set));
}

constexpr std::string_view take_digit_run(std::string_view& text) {
  return take_while(text, [](char c) { return is_digit(c); });
}

// What comes before the separator, or before the end. The separator goes too.
constexpr std::string_view take_until(std::string_view& text, char separator) {
  const std::string_view field = take_bytes(text, text.find(separator));
  take_bytes(text, 1);
  return field;
}

// The byte that the one to three digits of an octal escape stand for; nothing if there is no digit.
constexpr std::optional<char> take_octal(std::string_view& text) {
  std::string_view ahead = text.substr(0, 3);
  const std::string_view digits = take_while(ahead, is_octal_digit);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (const char digit : take_bytes(text, digits.size())) value = value * 8 + (digit - '0');
  return static_cast<char>(value);
}

// A byte as \ooo.
inline std::string octal_form(char c) {
  const auto digit = [byte = static_cast<unsigned char>(c)](int shift) {
    return static_cast<char>('0' + (byte >> shift & 7));
  };
  return {'\\', digit(6), digit(3), digit(0)};
}

// A control character as ^X.
inline std::string caret_form(char c) {
  constexpr char kControlBit = 0x40;
  return {'^', static_cast<char>(c ^ kControlBit)};
}

}  // namespace velmora
