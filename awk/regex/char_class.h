// Sets of characters: what a bracket expression, a dot or a single character stands for.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::awk {

struct CharClass {
  struct Range {
    std::uint32_t low;
    std::uint32_t high;
  };

  std::bitset<256> bytes;   // a multibyte character is in the class if its first byte is
  std::vector<Range> wide;  // of multibyte characters
  bool negated = false;

  // Whether the character that a text begins with is in the class.
  bool class_has(std::string_view text) const;
};

// The members that the text between brackets stands for, in a row. Only a range of multibyte
// characters is left as its two ends and a '-'.
std::string cclenter(std::string_view text);

// The class with these members. A '-' between two of them spans a range, even if it was escaped.
CharClass class_of(std::string_view members);

}  // namespace velmora::awk
