/*
 * Turns the text of an expression into a flat list of items in one pass from left to right. A loop
 * takes one element at a time off the front of the unread rest, and each element appends its own
 * items, after looking for a repetition where one may follow. A running size is compared with the
 * caller's limit after each element. A failure empties the rest, which stops the loop. The pattern
 * may then be partly filled, so it is of use only when the result is None.
 */
#include "platform/regex/parser.h"

#include <algorithm>
#include <charconv>

#include "platform/text.h"

namespace velmora::regex {
namespace {

using Kind = Item::Kind;

constexpr std::size_t kMaxCount = 255;

// What the parts of an expression count towards the caller's limit.
constexpr std::size_t kFrameSize = 2;  // the anchor flag and the end mark
// `a\{2,5\}` counts 1 as an element, 1 for its byte and 2 for the interval, which makes 6 with the
// frame. A `*` adds nothing.
constexpr std::size_t kOperatorSize = 1;
constexpr std::size_t kOperandSize = 1;
constexpr std::size_t kBracketSize = 33;

struct Repetition {
  std::size_t min = 1;
  std::size_t max = 1;
};

// Takes the digits at the start of the text as a count; without any there is no number.
RegexError take_count(std::string_view& text, std::size_t& count) {
  const std::string_view digits = take_digit_run(text);
  if (digits.empty()) return RegexError::BadNumber;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // Digits that overflow the type make from_chars fail, and that gives the same error as 256 does.
  return error != std::errc() || count > kMaxCount ? RegexError::RangeEndpoint : RegexError::None;
}

// Takes what stands between \{ and \}: a number, then perhaps a comma and another number.
RegexError parse_interval(std::string_view text, Repetition& repetition) {
  RegexError error = take_count(text, repetition.min);
  repetition.max = repetition.min;
  if (error != RegexError::None || text.empty()) return error;
  if (!take_prefix(text, ',')) return RegexError::BraceExpected;

  // A plain `2` has returned above with both bounds at 2. Here `2,` leaves the upper bound open,
  // and `2,5` replaces it with 5.
  repetition.max = kUnbounded;
  if (!text.empty() && is_digit(text.front())) error = take_count(text, repetition.max);
  if (error != RegexError::None) return error;
  if (!text.empty()) {
    return text.front() == ',' ? RegexError::TooManyNumbers : RegexError::BraceExpected;
  }
  return repetition.min > repetition.max ? RegexError::NumbersReversed : RegexError::None;
}

// After the first failure there is nothing left to read, so every loop ends by itself.
class Parser {
 public:
  Parser(std::string_view text, Pattern& pattern) : rest_(text), pattern_(pattern) {}

  RegexError run(std::size_t limit) {
    pattern_.anchored = take_prefix(rest_, "^");
    while (!rest_.empty()) {
      element();
      if (size_ > limit) fail(RegexError::Overflow);
    }
    if (!open_groups_.empty()) fail(RegexError::GroupImbalance);
    return error_;
  }

 private:
  void fail(RegexError error) {
    // The first error wins: later calls, such as bracket() finding the emptied rest, must not hide
    // the cause.
    if (error_ == RegexError::None) error_ = error;
    rest_ = {};
  }

  void element() {
    size_ += kOperatorSize;
    if (rest_ == "$") {
      rest_ = {};
      pattern_.items.push_back({.kind = Kind::End});
    } else if (take_prefix(rest_, "\\(")) {
      open_group();
    } else if (take_prefix(rest_, "\\)")) {
      close_group();
    } else if (rest_.size() > 1 && rest_[0] == '\\' && rest_[1] >= '1' && rest_[1] <= '9') {
      back_reference();
    } else if (take_prefix(rest_, "[")) {
      add_set(bracket());
    } else if (take_prefix(rest_, ".")) {
      add_set(CharacterSet::any());
    } else if (take_prefix(rest_, "\\n")) {
      add_character({.code = '\n'});
    } else {
      // This branch drops a backslash, so the escapes with a meaning of their own must be tested
      // before it. A `\{` that gets here has nothing before it to repeat and becomes a plain `{`.
      if (rest_.size() > 1) take_prefix(rest_, "\\");
      add_character(character());
    }
  }

  void add_group_item(Kind kind, std::size_t group) {
    size_ += kOperandSize;
    pattern_.items.push_back({.kind = kind, .group = group});
  }

  void open_group() {
    if (pattern_.nbra == kMaxGroups) return fail(RegexError::TooManyGroups);
    // Groups are numbered in the order they open, and the innermost closes first: in `\(a\(b\)\)`
    // the outer is 0 and the inner 1, and 1 is closed before 0.
    open_groups_.push_back(pattern_.nbra);
    add_group_item(Kind::Open, pattern_.nbra++);
  }

  void close_group() {
    if (open_groups_.empty()) return fail(RegexError::GroupImbalance);
    add_group_item(Kind::Close, open_groups_.back());
    open_groups_.pop_back();
  }

  void back_reference() {
    const auto group = static_cast<std::size_t>(rest_[1] - '1');
    rest_.remove_prefix(2);
    // In `\(a\1\)` group 0 already exists, but it is still on the open list, so its text has no
    // end yet.
    if (group >= pattern_.nbra || std::ranges::count(open_groups_, group) != 0) {
      return fail(RegexError::BadBackReference);
    }
    pattern_.has_back_reference = true;
    add_group_item(Kind::BackReference, group);
  }

  Character character() {
    const Character next = decode(rest_);
    rest_.remove_prefix(next.length);
    if (!next.valid) fail(RegexError::IllegalSequence);
    return next;
  }

  CharacterSet bracket() {
    size_ += kBracketSize - kOperatorSize;
    const bool negated = take_prefix(rest_, "^");
    CharacterSet set;
    // The closing bracket is looked for only after a member has been taken, so `[]a]` holds `]`
    // and `a`.
    do {
      if (rest_.empty()) {
        fail(RegexError::BracketImbalance);
        break;
      }
      const std::uint32_t low = character().code;
      // In `[a-]` the `-` stands before the closing bracket, so it makes no range and is taken as
      // a member on the next round.
      const bool range = rest_.size() > 1 && rest_[1] != ']' && take_prefix(rest_, "-");
      const std::uint32_t high = range ? character().code : low;
      if (low > high) fail(RegexError::RangeEndpoint);
      set.add(low, high);
    } while (!take_prefix(rest_, "]"));
    if (negated) set.negate();
    return set;
  }

  Repetition repetition() {
    if (take_prefix(rest_, "*")) return {0, kUnbounded};
    if (!take_prefix(rest_, "\\{")) return {};

    size_ += 2 * kOperandSize;
    const std::size_t close = rest_.find("\\}");
    Repetition interval;
    const RegexError error = close == std::string_view::npos
                                 ? RegexError::BraceExpected
                                 : parse_interval(rest_.substr(0, close), interval);
    if (error != RegexError::None) {
      fail(error);
      return {};
    }
    rest_.remove_prefix(close + 2);
    return interval;
  }

  void add_set(const CharacterSet& set) {
    const Repetition times = repetition();
    // `x\{0\}` adds no item at all: nothing is required here, and add_optional() sees equal
    // bounds.
    if (times.min > 0) {
      pattern_.items.push_back({.kind = Kind::Exactly, .set = set, .count = times.min});
    }
    add_optional(set, times);
  }

  void add_character(Character single) {
    size_ += single.length;
    const CharacterSet set = CharacterSet::of(single);
    // In EUC the same bytes can also be the end of one character and the start of the next.
    if (!set.bytewise() && encoding() == Encoding::Euc) return add_set(set);

    const Repetition times = repetition();
    std::vector<Item>& items = pattern_.items;
    // Required copies are written out and joined to the literal before them, so `ab\{3\}` is the
    // single text `abbb`. A group item in between starts a new literal, which keeps the edge of
    // the group between two items.
    for (std::size_t i = 0; i < times.min; ++i) {
      if (items.empty() || items.back().kind != Kind::Literal) items.push_back({Kind::Literal});
      items.back().text += encode(single.code);
    }
    add_optional(set, times);
  }

  void add_optional(const CharacterSet& set, Repetition times) {
    if (times.max == times.min) return;
    // An open bound is passed on unchanged: less a minimum of 2 it would no longer equal
    // kUnbounded, and would be taken for a finite count.
    const std::size_t count = times.max == kUnbounded ? kUnbounded : times.max - times.min;
    pattern_.items.push_back({.kind = Kind::UpTo, .set = set, .count = count});
  }

  std::string_view rest_;
  Pattern& pattern_;
  std::vector<std::size_t> open_groups_;
  std::size_t size_ = kFrameSize;
  RegexError error_ = RegexError::None;
};

}  // namespace

RegexError parse(std::string_view text, std::size_t limit, Pattern& pattern) {
  return Parser(text, pattern).run(limit);
}

}  // namespace velmora::regex
