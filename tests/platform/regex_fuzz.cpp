// The input is a byte that chooses the locale, a pattern, a newline and a subject. Every way of
// asking the engine must agree with a backtracker that takes no short cuts.
#include <array>
#include <optional>
#include <string_view>

#include "platform/regex.h"
#include "platform/regex/parser.h"
#include "platform/text.h"
#include "tests/support/fuzz.h"

namespace velmora::test {
namespace {

using regex::Item;

constexpr std::size_t kMaxInput = 400;
// Counted in match_members over the whole life of a Backtracker, not for each search.
constexpr int kMaxSteps = 20'000;

// Tries the items depth first, longest repetition first, and takes the first success as the
// answer. Groups are not restored on backtracking: a successful path passes each Open and Close in
// turn, so stale values from failed paths are overwritten.
class Backtracker {
 public:
  Backtracker(const regex::Pattern& pattern, std::string_view subject)
      : pattern_(pattern), subject_(subject) {}

  // The leftmost match from `start` on, other than an empty one at `locs`.
  std::optional<Match> search(std::size_t start, std::optional<std::size_t> locs) {
    for (;; start += character_at(start).length) {
      match_.loc1 = start;
      // The search begins at locs, so a match that ends there is empty. It is refused after match
      // has returned, and the search moves on to the next start. With no locs the comparison holds
      // for any end.
      if (match(0, start) && match_.loc2 != locs) return match_;
      // Tested after the attempt, so that an empty match at the end of the subject is still found.
      if (pattern_.anchored || start == subject_.size()) return std::nullopt;
    }
  }

  // Its answers then mean nothing.
  bool gave_up() const { return steps_ > kMaxSteps; }

 private:
  Character character_at(std::size_t at) const { return decode(subject_.substr(at)); }

  bool match(std::size_t index, std::size_t at) {
    // Set on each entry, so the call that runs out of items leaves the end of the whole match
    // here.
    match_.loc2 = at;
    if (index == pattern_.items.size()) return true;
    const Item& item = pattern_.items[index];
    switch (item.kind) {
      case Item::Kind::Literal: return match_text(item.text, index, at);
      case Item::Kind::BackReference: return match_text(match_.groups[item.group], index, at);
      case Item::Kind::Exactly:
      case Item::Kind::UpTo: return match_members(item.count, index, at);
      case Item::Kind::End: return at == subject_.size();
      case Item::Kind::Open: opened_[item.group] = at; break;
      case Item::Kind::Close:
        match_.groups[item.group] = subject_.substr(0, at).substr(opened_[item.group]);
        break;
    }
    return match(index + 1, at);
  }

  bool match_text(std::string_view text, std::size_t index, std::size_t at) {
    if (!subject_.substr(at).starts_with(text)) return false;
    // Equal bytes are not enough in a multibyte locale. If the text ends inside a character of the
    // subject, stepping by characters passes beyond end and the match fails.
    const std::size_t end = at + text.size();
    while (at < end) at += character_at(at).length;
    return at == end && match(index + 1, at);
  }

  bool match_members(std::size_t count, std::size_t index, std::size_t at) {
    // Once the limit is passed each further call fails at once, so the recursion unwinds quickly.
    if (++steps_ > kMaxSteps) return false;
    const Item& item = pattern_.items[index];
    // Takes one more member first and falls back to the rest of the pattern if that fails. With
    // UpTo and a count of 2 on aa, it tries two, then one, then none; Exactly goes on only when
    // the count has reached 0.
    if (count > 0 && at < subject_.size() && item.set.has(character_at(at)) &&
        match_members(count - 1, index, at + character_at(at).length)) {
      return true;
    }
    return (count == 0 || item.kind == Item::Kind::UpTo) && match(index + 1, at);
  }

  const regex::Pattern& pattern_;
  std::string_view subject_;
  std::array<std::size_t, kMaxGroups> opened_{};
  Match match_;
  int steps_ = 0;
};

void require_same(bool found, const Match& match, const std::optional<Match>& expected) {
  require(found == expected.has_value());
  // The contents of match are not compared when nothing was found.
  if (!found) return;
  require(match.loc1 == expected->loc1 && match.loc2 == expected->loc2);
  require(match.groups == expected->groups);
}

// The reference is taken by value, so its step count and groups do not touch the caller's copy.
void compare(Regex& regex, Backtracker reference, std::string_view subject) {
  std::optional<Match> expected = reference.search(0, std::nullopt);
  if (reference.gave_up()) return;
  Match match;
  require(regex.matches(subject) == expected.has_value());
  // advance matches at the start only, so it must succeed exactly when the leftmost match is at 0.
  require(regex.advance(subject, match) == (expected && expected->loc1 == 0));
  require_same(regex.step(subject, match), match, expected);

  // Each round starts where the last match ended and refuses an empty match there, so the place
  // moves forward and the loop ends. An anchored pattern has no later matches to ask for.
  while (expected && !regex.anchored()) {
    const std::size_t locs = expected->loc2;
    expected = reference.search(locs, locs);
    if (reference.gave_up()) return;
    require_same(regex.step(subject, locs, match), match, expected);
  }
}

void compare_lines(Regex& regex, const regex::Pattern& pattern, std::string_view lines) {
  std::optional<std::string_view> expected;
  for (std::string_view rest = lines; !rest.empty() && !expected;) {
    const std::string_view line = take_until(rest, '\n');
    // A new one for each line gives each its own step limit.
    Backtracker reference(pattern, line);
    if (reference.search(0, std::nullopt)) expected = line;
    if (reference.gave_up()) return;
  }
  require(regex.find_line(lines) == expected);
}

void fuzz(std::string_view input) {
  // The order matters: the locale byte is taken off first, then the pattern up to the newline, and
  // what is left is the subject. The locale stays set until all comparisons are done.
  const LocaleScope locale = take_locale(input);
  const std::string_view text = take_until(input, '\n');
  Regex regex;
  regex::Pattern pattern;
  if (regex.compile(text) != RegexError::None) return;
  // Parsed a second time to get the items for the backtracker; what compile accepts, the parser
  // must accept too.
  require(regex::parse(text, Regex::kNoLimit, pattern) == RegexError::None);
  compare(regex, Backtracker(pattern, input), input);
  compare_lines(regex, pattern, input);
}

}  // namespace
}  // namespace velmora::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  if (size <= velmora::test::kMaxInput) velmora::test::fuzz({data, size});
  return 0;
}
