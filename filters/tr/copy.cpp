#include "filters/tr/copy.h"

#include <array>
#include <cstring>
#include <span>
#include <string>

namespace velmora::tr {
namespace {

constexpr Code kByteValues = 256;

// Works on a block in place, in up to three passes, of which plain translation needs only one.
class ByteTranslator {
 public:
  explicit ByteTranslator(const Translation& translation) : sflag_(translation.sflag) {
    for (Code byte = 1; byte < kByteValues; ++byte) {
      const Replacement replacement = translation.replace(byte);
      code_[byte] = static_cast<char>(replacement.code);
      if (replacement.squeezed) squeez_[replacement.code] = true;
    }
  }

  std::string_view translate(std::span<char> block) {
#pragma GCC unroll 4
    for (char& byte : block) byte = code_[static_cast<unsigned char>(byte)];
    if (std::memchr(block.data(), '\0', block.size()) != nullptr) block = drop_nuls(block);
    if (sflag_) block = squeeze(block);
    return {block.data(), block.size()};
  }

 private:
  // Neither of these branches on the data, which no processor could foresee.
  static std::span<char> drop_nuls(std::span<char> block) {
    std::size_t kept = 0;
    for (const char byte : block) {
      block[kept] = byte;
      kept += byte != '\0';
    }
    return block.first(kept);
  }

  std::span<char> squeeze(std::span<char> block) {
    std::size_t kept = 0;
    char last = save_;
    for (const char byte : block) {
      block[kept] = byte;
      kept += (byte != last) | !squeez_[static_cast<unsigned char>(byte)];
      last = byte;
    }
    save_ = last;
    return block.first(kept);
  }

  std::array<char, kByteValues> code_{};  // NUL for a byte that is dropped
  std::array<bool, kByteValues> squeez_{};
  bool sflag_;
  char save_ = '\0';  // the last byte written
};

class CharacterTranslator {
 public:
  CharacterTranslator(const Translation& translation, const Alphabet& alphabet, Writer& out)
      : translation_(translation), alphabet_(alphabet), out_(out) {
    for (Code code = 1; code < ascii_.size(); ++code) ascii_[code] = translation.replace(code);
  }

  // Gives the number of bytes used: all, but for a character that `more` input may complete.
  std::size_t translate(std::string_view text, bool more) {
    std::size_t used = 0;
    while (used < text.size()) {
      const Decoded character = alphabet_.decode(text.substr(used));
      if (character.truncated && more) break;
      put(character.code);
      used += character.length;
    }
    return used;
  }

 private:
  void put(Code input) {
    const auto [code, squeezed] =
        input < ascii_.size() ? ascii_[input] : translation_.replace(input);
    if (code == 0 || (squeezed && code == save_)) return;
    alphabet_.encode(code, out_);
    save_ = code;
  }

  const Translation& translation_;
  const Alphabet& alphabet_;
  Writer& out_;
  std::array<Replacement, 128> ascii_{};  // looked up once, being the commonest
  Code save_ = 0;                         // the last character written
};

}  // namespace

void copy_bytes(const Translation& translation, BlockReader& in, Writer& out) {
  ByteTranslator translator(translation);
  for (std::span<char> block; out.flush() && !(block = in.next_mutable()).empty();) {
    out.write(translator.translate(block));
  }
}

void mtr(const Translation& translation, const Alphabet& alphabet, BlockReader& in, Writer& out) {
  CharacterTranslator translator(translation, alphabet, out);
  std::string pending;
  for (bool more = true; more && out.flush();) {
    const std::string_view block = in.next();
    more = !block.empty();
    pending += block;
    pending.erase(0, translator.translate(pending, more));
  }
}

}  // namespace velmora::tr
