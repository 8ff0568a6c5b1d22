// Basic regular expressions.
//
// The syntax: ordinary characters, `.`, bracket expressions with ranges and a leading `^`; `*`,
// \{m\}, \{m,\} and \{m,n\} after any of those; `^` at the start and `$` at the end; up to nine
// \( \) groups and \1 to \9; \n for a newline. The match is the leftmost, and each repetition takes
// as much as the rest of the expression allows. A multibyte character of the locale in force at
// compile time counts as one character. Subjects may hold any bytes, NUL among them.
//
// Without back-references matching takes time linear in the subject, also in a loop over all its
// matches: at worst its length times that of the expression, with intervals written out. The depth
// of the stack never depends on either. regex/parser.h settles the corners of the syntax.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora {

// The numbers are the system's own.
enum class RegexError {
  None = 0,
  RangeEndpoint = 11,
  BadNumber = 16,
  BadBackReference = 25,
  NoRememberedPattern = 41,
  GroupImbalance = 42,
  TooManyGroups = 43,
  TooManyNumbers = 44,
  BraceExpected = 45,
  NumbersReversed = 46,
  BracketImbalance = 49,
  Overflow = 50,
  IllegalSequence = 67,
};

struct RegexErrorText {
  int row;                // the place of the error in the table of texts, from 0
  std::string_view text;  // from the catalog, without a newline
};

RegexErrorText describe(RegexError error);

constexpr std::size_t kMaxGroups = 9;

struct Match {
  std::size_t loc1 = 0;  // where the match starts, as an offset into the subject
  std::size_t loc2 = 0;  // where it ends
  // Views of the subject; \1 is groups[0]. Only the groups that the expression has are set.
  std::array<std::string_view, kMaxGroups> groups;
};

// Matching uses working space inside the expression, which is why it is not const.
class Regex {
 public:
  static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

  Regex();  // holds no expression
  Regex(Regex&& other) noexcept;
  Regex& operator=(Regex&& other) noexcept;
  ~Regex();

  // Replaces the expression; after a failure the old one is still there. An empty pattern keeps the
  // old one, and is NoRememberedPattern if there is none. An expression whose nominal size (about
  // two bytes a character and 33 a bracket expression) exceeds `limit` is an Overflow.
  [[nodiscard]] RegexError compile(std::string_view pattern, std::size_t limit = kNoLimit);

  bool empty() const { return engine_ == nullptr; }

  // All that follows needs an expression.
  bool anchored() const;     // the pattern began with ^
  std::size_t nbra() const;  // the number of \( \) groups

  // Whether there is a match anywhere; faster than finding out where.
  bool matches(std::string_view subject);

  // Finds the leftmost match.
  bool step(std::string_view subject, Match& match);

  // Finds the next match after one that ended at `locs`. An empty match at `locs` itself does not
  // count and an anchored expression has no next match, so a loop over the matches always ends.
  bool step(std::string_view subject, std::size_t locs, Match& match);

  // Finds a match at the very start of the subject.
  bool advance(std::string_view subject, Match& match);

  // Takes `lines` as many subjects, each ended by a newline (the last one need not be), and gives
  // the first that holds a match, without its newline.
  std::optional<std::string_view> find_line(std::string_view lines);

 private:
  class Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace velmora
