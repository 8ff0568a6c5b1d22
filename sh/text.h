// Small things about texts: names, paths, lists, and the quote marks of words.
//
// In a word, a backslash makes the character after it literal. A backslash before a NUL is an empty
// quoted character, which keeps a word such as "" from vanishing.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "platform/number.h"
#include "platform/text.h"

namespace velmora::sh {

constexpr char kQuoteMark = '\\';

constexpr bool is_name_start(char c) { return is_letter(c) || c == '_'; }

constexpr bool is_name_character(char c) { return is_name_start(c) || is_digit(c); }

// The identifier that the text begins with, if any.
constexpr std::string_view leading_name(std::string_view text) {
  if (text.empty() || !is_name_start(text.front())) return {};
  return {text.begin(), std::ranges::find_if_not(text, is_name_character)};
}

constexpr bool is_identifier(std::string_view text) {
  return !text.empty() && leading_name(text).size() == text.size();
}

// The name of a word of the form name=value; empty for any other word.
constexpr std::string_view assigned_name(std::string_view word) {
  const std::string_view name = leading_name(word);
  return word.substr(name.size()).starts_with('=') ? name : std::string_view();
}

// The characters that keep a meaning between double quotes.
constexpr bool is_special_in_quotes(char c) {
  return c == '\\' || c == '$' || c == '"' || c == '`';
}

constexpr std::string_view path_tail(std::string_view path) {
  return path.substr(path.rfind('/') + 1);
}

// Hands out the entries of a list such as "a::b", empty ones included.
class ColonList {
 public:
  explicit ColonList(std::string_view list) : rest_(list) {}

  std::optional<std::string_view> next() {
    if (ended_) return std::nullopt;
    const std::string_view entry = rest_.substr(0, rest_.find(':'));
    ended_ = entry.size() == rest_.size();
    if (!ended_) rest_.remove_prefix(entry.size() + 1);
    return entry;
  }

 private:
  std::string_view rest_;
  bool ended_ = false;
};

// Removes the quote marks in place. The byte after the text must be writable: a NUL ends the
// result.
inline std::string_view strip_backslashes(std::span<char> text) {
  char* out = text.data();
  for (auto in = text.begin(); in != text.end(); ++in) {
    if (*in == kQuoteMark && ++in == text.end()) break;
    if (*in != '\0') *out++ = *in;
  }
  *out = '\0';
  return {text.data(), out};
}

}  // namespace velmora::sh
