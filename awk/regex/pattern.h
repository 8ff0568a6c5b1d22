// A regular expression as a graph of positions. Its size is linear in that of the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "awk/regex/char_class.h"

namespace velmora::awk {

using PositionIndex = std::uint32_t;

struct Position {
  enum class Kind : std::uint8_t {
    Byte,       // takes a character whose first byte is `value`
    Class,      // takes a character of class number `value`
    Beginning,  // takes the mark that comes before the subject
    End,        // takes the mark that comes after it
    Fork,       // takes nothing, and leads to `next` and to position `value`
    Empty,      // takes nothing
    Final,
  };

  Kind kind;
  std::uint32_t value = 0;
  PositionIndex next = 0;
};

struct Pattern {
  std::vector<Position> positions;
  std::vector<CharClass> classes;
  PositionIndex first = 0;
};

// A text that is no regular expression is fatal.
Pattern re_parse(std::string_view text);

}  // namespace velmora::awk
