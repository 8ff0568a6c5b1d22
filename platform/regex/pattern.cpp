/*
 * Keeps a set of characters in two parts: a bit for each code that one byte settles, and a list of
 * ranges for the higher codes. The locale decides where the parts divide, at 128 or 256. Members
 * are added first and the set is negated once at the end, because negation flips the bits at once
 * but leaves the ranges as written, to be reversed at each lookup.
 */
#include "platform/regex/pattern.h"

#include <algorithm>

namespace velmora::regex {
namespace {

// The codes below this one are characters that a single byte tells from all others.
std::uint32_t byte_code_limit() { return multibyte_locale() ? kAsciiValues : kByteValues; }

}  // namespace

CharacterSet CharacterSet::any() {
  CharacterSet set;
  set.negate();
  return set;
}

CharacterSet CharacterSet::of(Character character) {
  CharacterSet set;
  set.add(character.code, character.code);
  return set;
}

void CharacterSet::add(std::uint32_t low, std::uint32_t high) {
  const std::uint32_t limit = byte_code_limit();
  for (std::uint32_t code = low; code <= high && code < limit; ++code) bytes_.set(code);
  if (high < limit) return;
  // The whole range is kept, even where its lower part is also in the bits; has() asks the bits
  // first for those codes.
  ranges_.push_back({low, high});
  bytewise_ = false;
}

void CharacterSet::negate() {
  bytes_.flip();
  // With a limit of 128 the mask keeps the low 128 bits, so that bytes from 0x80 up do not become
  // members by the flip.
  bytes_ &= std::bitset<kByteValues>().set() >> (kByteValues - byte_code_limit());
  negated_ = true;
  bytewise_ = !multibyte_locale();
}

bool CharacterSet::has(Character character) const {
  if (!character.valid) return negated_;
  if (character.code < byte_code_limit()) return bytes_[character.code];
  return negated_ != std::ranges::any_of(ranges_, [&](Range range) {
           return range.low <= character.code && character.code <= range.high;
         });
}

}  // namespace velmora::regex
