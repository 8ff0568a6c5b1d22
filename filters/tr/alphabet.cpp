/*
 * Turns EUC text into process codes and back, and lists the codes that a complement is taken from.
 * The constructor reads the widths of the code sets once; decode, encode and characters all go by
 * them, which is what lets a decoded character come out as the bytes it was read from.
 */
#include "filters/tr/alphabet.h"

#include <algorithm>

#include "platform/charset.h"

namespace velmora::tr {
namespace {

constexpr int kSetShift = 28;
constexpr int kBitsPerByte = 7;
constexpr Code kTopBit = 0x80;
constexpr Code kLowBits = 0x7f;
constexpr Code kLastByte = 0xff;

enum CodeSet : Code { kSingleBytes, kSet1, kSet2, kSet3, kStrayBytes };

Code code_set(Code code) { return code >> kSetShift; }

std::size_t shift_length(Code set) { return set == kSet2 || set == kSet3 ? 1 : 0; }

// Byte 0xE9 becomes code 0x40000069. The default length of 1 makes decoding resume at the very
// next byte.
Decoded stray(Code byte, bool truncated) {
  return {.code = kStrayBytes << kSetShift | (byte & kLowBits), .truncated = truncated};
}

}  // namespace

Alphabet::Alphabet() : multibyte_(getwidth().multibyte) {
  // Stray bytes must keep this width of 1, by which encode writes them back as one byte.
  width_.fill(1);
  std::ranges::copy(getwidth().bytes, &width_[kSet1]);
}

Decoded Alphabet::decode(std::string_view text) const {
  const Code first = static_cast<unsigned char>(text.front());
  if (first < kTopBit || !multibyte_) return {.code = first};

  const Code set = first == kSingleShift2 ? kSet2 : first == kSingleShift3 ? kSet3 : kSet1;
  const std::size_t length = shift_length(set) + width_[set];
  Code bits = 0;
  for (std::size_t i = shift_length(set); i < length; ++i) {
    if (i == text.size()) return stray(first, true);
    const Code byte = static_cast<unsigned char>(text[i]);
    if (byte < kTopBit) return stray(first, false);
    // In a set 1 of two bytes, 0xB0 0xA1 gives 0x30 << 7 | 0x21, and so the code 0x10001821.
    bits = bits << kBitsPerByte | (byte & kLowBits);
  }
  return {.code = set << kSetShift | bits, .length = length};
}

void Alphabet::encode(Code code, Writer& out) const {
  const Code set = code_set(code);
  if (set == kSingleBytes) return out.put(static_cast<char>(code));
  if (set == kSet2) out.put(static_cast<char>(kSingleShift2));
  if (set == kSet3) out.put(static_cast<char>(kSingleShift3));
  for (std::size_t i = width_[set]; i-- > 0;) {
    out.put(static_cast<char>(code >> (kBitsPerByte * i) | kTopBit));
  }
}

bool Alphabet::same_code_set(Code first, Code second) {
  return code_set(first) == code_set(second);
}

Ranges Alphabet::characters() const {
  if (!multibyte_) return {{.start = 1, .length = kLastByte - 1}};

  std::vector<Code> sets = {kSet2, kSet3, kSet1};
  // Shorter encodings come first, the single shift included; sets of equal length keep the order
  // above.
  std::ranges::stable_sort(sets, {}, [&](Code set) { return shift_length(set) + width_[set]; });
  sets.insert(sets.begin(), kSingleBytes);

  Ranges all;
  for (const Code set : sets) {
    const Code largest = (Code{1} << (kBitsPerByte * width_[set])) - 1;
    if (largest > 0) all.push_back({.start = (set << kSetShift) + 1, .length = largest - 1});
  }
  // Starts at 0, unlike the sets above, because here 0 stands for the byte 0x80.
  all.push_back({.start = kStrayBytes << kSetShift, .length = kLowBits});
  return all;
}

}  // namespace velmora::tr
