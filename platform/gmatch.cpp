#include "platform/gmatch.h"

#include <cstdint>

#include "platform/charset.h"
#include "platform/text.h"

namespace velmora {
namespace {

// Keeps a stray byte apart from the character that has the same number.
constexpr std::uint64_t kStrayByte = std::uint64_t{1} << 32;

std::uint64_t take_code(std::string_view& text) {
  const Character character = decode(text);
  text.remove_prefix(character.length);
  return character.valid ? character.code : kStrayByte | character.code;
}

// A backslash that ends the pattern has nothing to quote and stands for itself.
std::uint64_t take_quoted(std::string_view& pattern) {
  if (pattern.size() > 1 && pattern.front() == '\\') pattern.remove_prefix(1);
  return take_code(pattern);
}

// The pattern stands after the `[`. A `]` in first place and a `-` in first or last place are
// members; a bracket that is never closed accepts nothing.
bool take_bracket(std::string_view& pattern, std::uint64_t character) {
  const bool negated = take_prefix(pattern, '!');
  bool member = false;
  do {
    if (pattern.empty()) return false;
    const std::uint64_t low = take_quoted(pattern);
    std::uint64_t high = low;
    if (pattern.size() > 1 && pattern[1] != ']' && take_prefix(pattern, '-'))
      high = take_quoted(pattern);
    member = member || (low <= character && character <= high);
  } while (!take_prefix(pattern, ']'));
  return member != negated;
}

// Takes one character off the text and one element other than `*` off the pattern.
bool take_matching(std::string_view& text, std::string_view& pattern) {
  const std::uint64_t character = take_code(text);
  if (take_prefix(pattern, '?')) return true;
  if (take_prefix(pattern, '[')) return take_bracket(pattern, character);
  return !pattern.empty() && take_quoted(pattern) == character;
}

}  // namespace

bool gmatch(std::string_view text, std::string_view pattern) {
  // Only the latest `*` is ever made longer: whatever an earlier one could take, it can take too.
  bool starred = false;
  std::string_view text_after_star;
  std::string_view pattern_after_star;
  for (;;) {
    if (take_prefix(pattern, '*')) {
      if (pattern.empty()) return true;
      starred = true;
      text_after_star = text;
      pattern_after_star = pattern;
    } else if (text.empty()) {
      return pattern.empty();
    } else if (!take_matching(text, pattern)) {
      if (!starred) return false;
      take_code(text_after_star);
      text = text_after_star;
      pattern = pattern_after_star;
    }
  }
}

}  // namespace velmora
