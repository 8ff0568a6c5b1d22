/*
 * Matches a parsed pattern by backtracking without recursion. search tries the starts that
 * next_candidate lets through, in rising order, and attempt walks the items from each. An UpTo
 * item takes its longest run and becomes a choice; when a later item fails, the latest choice
 * gives back characters. Choices remember which ends have failed, so that these need not be tried
 * again unless the pattern has back-references. This memory and the trail belong to one subject,
 * so begin must reset them first.
 */
#include "platform/regex/matcher.h"

#include <algorithm>
#include <span>

namespace velmora::regex {
namespace {

using Kind = Item::Kind;

constexpr std::size_t kNowhere = std::string_view::npos;

// The first of the items that is more than the edge of a group, if it is of that kind.
const Item* leading(std::span<const Item> items, Kind kind) {
  // Group edges take no characters, so `\(ab\)` still has the leading literal "ab".
  for (const Item& item : items) {
    if (item.kind != Kind::Open && item.kind != Kind::Close) {
      return item.kind == kind ? &item : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

Matcher::Matcher(const Pattern& pattern) : pattern_(pattern) {
  const std::span<const Item> items = pattern.items;
  if (const Item* first = leading(items, Kind::Literal)) prefix_.emplace(first->text);
  if (const Item* first = leading(items, Kind::Exactly); first && first->set.bytewise()) {
    first_bytes_ = &first->set;
  }
  // choices_ follows the order of the items, which attempt relies on when it uses choices_[made].
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != Kind::UpTo) continue;
    const Item* next = leading(items.subspan(i + 1), Kind::Literal);
    choices_.push_back({&items[i], next ? std::optional(next->text.front()) : std::nullopt});
  }
}

bool Matcher::search(std::string_view subject, std::size_t from, Match& match) {
  // Done once for the whole search, not for each start, so that the floors gathered at earlier
  // starts carry over.
  begin(subject);
  while ((from = next_candidate(from)) != kNowhere) {
    if (attempt(from, match)) return true;
    // The end of the subject is a start too, since an empty match may lie there, but no character
    // is left to step over.
    if (from == subject.size()) break;
    from += decode(subject.substr(from)).length;
  }
  return false;
}

bool Matcher::match_start(std::string_view subject, Match& match) {
  begin(subject);
  return attempt(0, match);
}

void Matcher::begin(std::string_view subject) {
  subject_ = subject;
  trail_.clear();
  for (Choice& choice : choices_) {
    choice.start = kNowhere;
    choice.next_floor = 0;
  }
}

inline std::size_t Matcher::next_candidate(std::size_t from) const {
  if (prefix_) return prefix_->find(subject_, from);
  if (first_bytes_ == nullptr) return from;
  for (; from < subject_.size(); ++from) {
    if (first_bytes_->has_byte(subject_[from])) return from;
  }
  return kNowhere;
}

bool Matcher::attempt(std::size_t start, Match& match) {
  const Item* const last = pattern_.items.data() + pattern_.items.size();
  std::size_t at = start;
  std::size_t made = 0;  // how many of the choices are in force
  for (const Item* item = pattern_.items.data(); item != last; ++item) {
    if (item->kind != Kind::UpTo) {
      if (take(*item, at)) continue;
    } else if (take_longest(choices_[made], start, at)) {
      ++made;
      continue;
    }
    while (made > 0 && !give_back(choices_[made - 1])) --made;
    if (made == 0) return false;
    // The loop's ++item goes on behind the repetition, from its shortened end. For `a*ab` in
    // "aaab" the run ends at 3, where "ab" fails; after one step back it matches from 2 to 4.
    item = choices_[made - 1].item;
    at = choices_[made - 1].end;
  }
  match.loc1 = start;
  match.loc2 = at;
  for (std::size_t group = 0; group < pattern_.nbra; ++group) {
    match.groups[group] = group_text(group);
  }
  return true;
}

// For the items that leave no choice.
inline bool Matcher::take(const Item& item, std::size_t& at) {
  switch (item.kind) {
    case Kind::Literal: return take_text(item.text, at);
    case Kind::Exactly:
      for (std::size_t i = 0; i < item.count; ++i) {
        if (!take_member(item.set, at)) return false;
      }
      return true;
    case Kind::Open: braslist_[item.group] = at; return true;
    case Kind::Close: braelist_[item.group] = at; return true;
    case Kind::BackReference: return take_group(item.group, at);
    case Kind::End: return at == subject_.size();
    case Kind::UpTo: break;
  }
  return false;
}

inline bool Matcher::take_text(std::string_view text, std::size_t& at) const {
  if (text.size() > subject_.size() - at) return false;
  for (const char byte : text) {
    if (subject_[at++] != byte) return false;
  }
  return true;
}

bool Matcher::take_group(std::size_t group, std::size_t& at) const {
  std::size_t boundary = at;
  if (!take_text(group_text(group), at)) return false;
  if (!multibyte_locale()) return true;
  // A stray byte at the end of the group must not match the first half of a character.
  while (boundary < at) boundary += decode(subject_.substr(boundary)).length;
  // In UTF-8 a group holding the lone byte C3 fits the first byte of C3 A9, but decoding steps
  // over both bytes, so the ends differ and the match is refused.
  return boundary == at;
}

inline bool Matcher::take_member(const CharacterSet& set, std::size_t& at) const {
  if (at == subject_.size()) return false;
  if (set.bytewise() || static_cast<unsigned char>(subject_[at]) < kAsciiValues) {
    return set.has_byte(subject_[at++]);
  }
  const Character character = decode_high(subject_.substr(at));
  at += character.length;
  return set.has(character);
}

inline bool Matcher::take_longest(Choice& choice, std::size_t start, std::size_t& at) {
  // With back-references the rest also depends on what the groups hold, so an end that failed once
  // may succeed later and nothing is remembered.
  if (choice.start != start || pattern_.has_back_reference) {
    choice.start = start;
    choice.floor = pattern_.has_back_reference ? 0 : choice.next_floor;
    choice.ceiling = subject_.size() + 1;
  }
  if (at >= choice.ceiling) return false;
  // An unbounded run has been followed to its end before, and that lies below the floor.
  if (at < choice.floor && choice.item->count == kUnbounded) return false;

  choice.trail_size = trail_.size();
  choice.shortest = std::max(at, choice.floor);
  choice.end = at = run_end(*choice.item, at, choice.ceiling - 1);
  // A later start must get further than this. With up to three x before a y in "xxxxy", start 0
  // reaches 3, so start 1 need only try the end 4, which matches.
  choice.next_floor = std::max(choice.next_floor, at + 1);
  if (at >= choice.floor) return true;
  trail_.resize(choice.trail_size);
  return false;
}

// Where the longest run of the item's characters from `at` ends, at `limit` at the latest.
inline std::size_t Matcher::run_end(const Item& item, std::size_t at, std::size_t limit) {
  if (item.set.bytewise()) {
    limit = at + std::min(limit - at, item.count);
    if (item.set.has_every_byte()) return limit;
    while (at < limit && item.set.has_byte(subject_[at])) ++at;
    return at;
  }
  for (std::size_t taken = 0; taken < item.count; ++taken) {
    std::size_t next = at;
    if (!take_member(item.set, next) || next > limit) break;
    // The lengths let give_back step back over whole characters without decoding backwards.
    trail_.push_back(static_cast<std::uint8_t>(next - at));
    at = next;
  }
  return at;
}

// Shortens the repetition to the next length worth trying; false when there is none.
inline bool Matcher::give_back(Choice& choice) {
  const bool bytewise = choice.item->set.bytewise();
  for (std::size_t end = choice.end; end > choice.shortest;) {
    if (bytewise) {
      --end;
    } else {
      end -= trail_.back();
      trail_.pop_back();
    }
    // A step back over a long character may land below `shortest`, hence the first test. The
    // second skips ends where the literal that follows cannot begin.
    if (end >= choice.shortest && (!choice.follower || subject_[end] == *choice.follower)) {
      choice.end = end;
      return true;
    }
  }
  trail_.resize(choice.trail_size);
  // From here up, the ends within reach have failed. For `.*.*x` in "aaa" the second repetition
  // fails at 3; when the first gives back to 2, the second may run only to 2.
  choice.ceiling = choice.shortest;
  return false;
}

std::string_view Matcher::group_text(std::size_t group) const {
  return subject_.substr(braslist_[group], braelist_[group] - braslist_[group]);
}

}  // namespace velmora::regex
