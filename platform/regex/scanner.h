// Tells whether a subject holds a match, in one pass and a few instructions a byte.
//
// Each character that the expression can take is one bit of a machine word, and the word holds all
// places in the expression that the text read so far can lead to. What does not fit that scheme (a
// back-reference, the tail of a very long expression) is taken to match anything, so that a "no" is
// always right and a "yes" is right when exact() says so.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/regex/pattern.h"

namespace velmora::regex {

class Scanner {
 public:
  // The pattern must not be anchored.
  explicit Scanner(const Pattern& pattern);

  bool exact() const { return exact_ && !cut_short_; }
  bool accepts(std::string_view subject) const;

 private:
  using Places = std::uint64_t;

  // Places that take characters which one byte does not tell apart.
  struct WidePlaces {
    CharacterSet set;
    Places places;
  };

  void add(const Item& item);
  void add_literal(std::string_view text);
  void add_optional(const CharacterSet& set, std::size_t count);
  Places add_places(const CharacterSet& set, std::size_t count);
  Places skip_optional(Places places) const;
  Places takers(Character character) const;

  std::array<Places, kByteValues> byte_takers_{};
  std::vector<WidePlaces> wide_takers_;
  Places optional_ = 0;
  Places repeating_ = 0;
  Places final_ = 1;  // the place after the last character
  bool ends_subject_ = false;
  bool cut_short_ = false;
  bool exact_;
};

}  // namespace velmora::regex
