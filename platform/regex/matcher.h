// Finds where a match and its groups lie, by trying each repetition at its longest first.
//
// Plain backtracking can take time that grows as a high power of the subject's length. But the
// items form a single line, so two ways through them that overtake each other must meet, and from
// there either can go on as the other did. Two rules follow for the place where a repetition ends:
// - once a place has failed, all later places fail too for the same start of the match;
// - once a start has failed, so does every place up to the furthest that it reached, for any later
//   start.
// So no repetition ends twice in the same place, and the time is linear. Neither rule holds with
// back-references, where what follows a place depends on the way there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/regex.h"
#include "platform/regex/literal.h"
#include "platform/regex/pattern.h"

namespace velmora::regex {

class Matcher {
 public:
  // The pattern must outlive the matcher.
  explicit Matcher(const Pattern& pattern);

  // Whether candidates for the start of a match are found without trying each character.
  bool has_prefix() const { return prefix_.has_value(); }

  // The leftmost match that starts at or after `from`, where a character must start.
  bool search(std::string_view subject, std::size_t from, Match& match);

  // The match at the start of the subject.
  bool match_start(std::string_view subject, Match& match);

 private:
  // The state of one UpTo item. All places are offsets into the subject.
  struct Choice {
    const Item* item;
    std::optional<char> follower;  // the byte that must come next, if that is known
    std::size_t end = 0;           // where the repetition ends now
    std::size_t shortest = 0;      // how far it may back up
    std::size_t trail_size = 0;    // of trail_ before it took anything
    std::size_t start = 0;         // the start of the match for which `ceiling` holds
    std::size_t floor = 0;         // it is no use ending below this place
    std::size_t ceiling = 0;       // nor at or above this one
    std::size_t next_floor = 0;    // just above the furthest end so far
  };

  void begin(std::string_view subject);
  std::size_t next_candidate(std::size_t from) const;
  bool attempt(std::size_t start, Match& match);
  bool take(const Item& item, std::size_t& at);
  bool take_text(std::string_view text, std::size_t& at) const;
  bool take_group(std::size_t group, std::size_t& at) const;
  bool take_member(const CharacterSet& set, std::size_t& at) const;
  bool take_longest(Choice& choice, std::size_t start, std::size_t& at);
  std::size_t run_end(const Item& item, std::size_t at, std::size_t limit);
  bool give_back(Choice& choice);
  std::string_view group_text(std::size_t group) const;

  const Pattern& pattern_;
  std::optional<LiteralFinder> prefix_;
  const CharacterSet* first_bytes_ = nullptr;  // what a match must begin with, if not a prefix
  std::vector<Choice> choices_;

  std::string_view subject_;
  std::array<std::size_t, kMaxGroups> braslist_{};
  std::array<std::size_t, kMaxGroups> braelist_{};
  // The lengths of the characters that repetitions hold: EUC cannot be read backwards.
  std::vector<std::uint8_t> trail_;
};

}  // namespace velmora::regex
