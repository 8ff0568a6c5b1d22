// A parsed expression. Only single characters can be repeated and there is no alternation, so an
// expression is a flat list of items, and everything that matches one builds on that.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/charset.h"

namespace velmora::regex {

constexpr std::size_t kByteValues = 256;
constexpr std::size_t kAsciiValues = 128;

class CharacterSet {
 public:
  static CharacterSet any();
  static CharacterSet of(Character character);

  void add(std::uint32_t low, std::uint32_t high);
  void negate();

  // Whether looking at single bytes is enough: no member is longer than a byte or can be taken
  // for a part of a longer character.
  bool bytewise() const { return bytewise_; }
  bool has_every_byte() const { return bytes_.all(); }
  bool has_byte(char byte) const { return bytes_[static_cast<unsigned char>(byte)]; }

  // A byte that belongs to no character is a member of the negated sets only.
  bool has(Character character) const;

 private:
  struct Range {
    std::uint32_t low;
    std::uint32_t high;
  };

  std::bitset<kByteValues> bytes_;  // in a multibyte locale, only those below 0x80
  std::vector<Range> ranges_;       // the others, as written
  bool negated_ = false;
  bool bytewise_ = true;
};

constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

// `x\{2,5\}` is two items: exactly two, then up to three.
struct Item {
  enum class Kind {
    Literal,  // `text`; wherever its bytes are found, they are whole characters
    Exactly,  // `count` members of `set`
    UpTo,     // from none to `count` members of `set`, which may be kUnbounded
    Open,     // the start of `group`
    Close,
    BackReference,
    End,  // the end of the subject
  };

  Kind kind;
  std::string text = {};
  CharacterSet set = {};
  std::size_t count = 0;
  std::size_t group = 0;  // from 0
};

struct Pattern {
  std::vector<Item> items;
  std::size_t nbra = 0;
  bool anchored = false;
  bool has_back_reference = false;
};

}  // namespace velmora::regex
