/*
 * Runs all ways through the expression side by side, as bits of one word. The constructor gives
 * each character a place, and records which bytes each place takes and which places are optional
 * or repeat. For each character of the subject, accepts() keeps the places that take it, moves
 * them up by one and adds those reachable by skipping. Building stops when the word is full, and
 * reaching the last place then counts as a match.
 */
#include "platform/regex/scanner.h"

#include <bit>

namespace velmora::regex {

Scanner::Scanner(const Pattern& pattern) : exact_(!pattern.has_back_reference) {
  for (const Item& item : pattern.items) {
    if (!cut_short_) add(item);
  }
}

void Scanner::add(const Item& item) {
  switch (item.kind) {
    case Item::Kind::Literal: add_literal(item.text); break;
    case Item::Kind::Exactly: add_places(item.set, item.count); break;
    case Item::Kind::UpTo: add_optional(item.set, item.count); break;
    case Item::Kind::BackReference: add_optional(CharacterSet::any(), kUnbounded); break;
    case Item::Kind::End: ends_subject_ = true; break;
    case Item::Kind::Open:
    case Item::Kind::Close: break;
  }
}

void Scanner::add_literal(std::string_view text) {
  while (!text.empty() && !cut_short_) {
    const Character character = decode(text);
    text.remove_prefix(character.length);
    add_places(CharacterSet::of(character), 1);
  }
}

void Scanner::add_optional(const CharacterSet& set, std::size_t count) {
  const Places places = add_places(set, count == kUnbounded ? 1 : count);
  optional_ |= places;
  if (count == kUnbounded) repeating_ |= places;
}

Scanner::Places Scanner::add_places(const CharacterSet& set, std::size_t count) {
  // At most 63 places fit, since final_ needs a bit of its own; the shifts below therefore stay in
  // range.
  const auto room = static_cast<std::size_t>(std::countl_zero(final_));
  if (count > room) {
    count = room;
    cut_short_ = true;
  }
  // With final_ at 0b100 and a count of 3 this is 0b100000 - 0b100 = 0b11100, the three new
  // places.
  const Places places = (final_ << count) - final_;
  final_ <<= count;
  for (std::size_t byte = 0; byte < kByteValues; ++byte) {
    if (set.has_byte(static_cast<char>(byte))) byte_takers_[byte] |= places;
  }
  if (!set.bytewise()) wide_takers_.push_back({set, places});
  return places;
}

// The carry of the addition runs from each place through the optional ones that follow it.
inline Scanner::Places Scanner::skip_optional(Places places) const {
  // With optional_ 0b0110 and places 0b0010 the sum is 0b1000, the exclusive or gives 0b1110, and
  // so both optional places and the one after them are reached.
  return places | (((places & optional_) + optional_) ^ optional_);
}

Scanner::Places Scanner::takers(Character character) const {
  Places places = 0;
  for (const WidePlaces& wide : wide_takers_) {
    if (wide.set.has(character)) places |= wide.places;
  }
  return places;
}

bool Scanner::accepts(std::string_view subject) const {
  const Places initial = skip_optional(1);
  // With `$` a match counts only if it stands at the end of the subject, so the loop must not stop
  // early.
  const Places decisive = ends_subject_ ? 0 : final_;
  const std::size_t byte_limit = wide_takers_.empty() ? kByteValues : kAsciiValues;
  Places places = initial;
  for (std::size_t at = 0; at < subject.size() && (places & decisive) == 0;) {
    const auto byte = static_cast<unsigned char>(subject[at]);
    if (byte < byte_limit) {
      places &= byte_takers_[byte];
      ++at;
    } else {
      const Character character = decode_high(subject.substr(at));
      places &= takers(character);
      at += character.length;
    }
    // Adding `initial` lets a match start at every character. For `ab*c`, reading `a` moves 0b001
    // to 0b010; skipping `b*` makes it 0b110, and the new start 0b111.
    places = skip_optional(places << 1 | (places & repeating_)) | initial;
  }
  return (places & final_) != 0;
}

}  // namespace velmora::regex
