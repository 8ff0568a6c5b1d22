#include "platform/regex/literal.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velmora::regex {
namespace {

// The commonest bytes of ordinary text, the most common first.
constexpr std::string_view kCommonBytes = " etaoinsrhldcum012fpgwy.,/b3456789vk-_";

std::size_t rarity(char byte) { return std::min(kCommonBytes.find(byte), kCommonBytes.size()); }

constexpr std::size_t kBlock = 16;

// Bit i is set when block[i] is the byte.
unsigned places_of(char byte, const char* block) {
#ifdef __SSE2__
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
#else
  unsigned places = 0;
  for (std::size_t i = 0; i < kBlock; ++i) places |= unsigned{block[i] == byte} << i;
  return places;
#endif
}

}  // namespace

LiteralFinder::LiteralFinder(std::string_view text) : text_(text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (rarity(text[i]) > rarity(text[rarest_])) {
      second_rarest_ = rarest_;
      rarest_ = i;
    } else if (second_rarest_ == rarest_ || rarity(text[i]) >= rarity(text[second_rarest_])) {
      second_rarest_ = i;
    }
  }
}

// Most candidates differ at once, and most texts are short: a call of memcmp would cost more.
inline bool LiteralFinder::occurs_at(const char* place) const {
  return std::mismatch(text_.begin(), text_.end(), place).first == text_.end();
}

std::size_t LiteralFinder::find(std::string_view subject, std::size_t from) const {
  if (subject.size() + 1 < text_.size() + kBlock) return subject.find(text_, from);

  const std::size_t last_block = subject.size() + 1 - text_.size() - kBlock;
  const char rarest = text_[rarest_];
  const char second_rarest = text_[second_rarest_];
  const auto candidates = [&](std::size_t block) {
    return places_of(rarest, subject.data() + rarest_ + block) &
           places_of(second_rarest, subject.data() + second_rarest_ + block);
  };
  for (; from < last_block + kBlock; from += kBlock) {
    unsigned places = 0;
    while (from <= last_block && (places = candidates(from)) == 0) from += kBlock;
    // The last block overlaps the one before it, so that nothing beyond the subject is read.
    if (places == 0) places = candidates(last_block) >> (from - last_block);
    for (; places != 0; places &= places - 1) {
      const std::size_t offset = from + static_cast<std::size_t>(std::countr_zero(places));
      if (occurs_at(subject.data() + offset)) return offset;
    }
  }
  return std::string_view::npos;
}

}  // namespace velmora::regex
