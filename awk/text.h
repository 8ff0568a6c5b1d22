// Small things about texts that the program, its patterns and the command line have in common.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace velmora::awk {

constexpr bool is_name_start(char c) { return is_letter(c) || c == '_'; }

constexpr bool is_name_part(char c) { return is_name_start(c) || is_digit(c); }

// What separates fields by default, and may stand around a number.
constexpr bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A string of the language ends at its first NUL, wherever it comes from.
constexpr std::string_view before_nul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// Takes what follows a backslash in a pattern or a command-line value, and gives its value. Digits
// may make that larger than a byte. A backslash that ends the text stands for itself.
unsigned take_escape(std::string_view& text);

}  // namespace velmora::awk
