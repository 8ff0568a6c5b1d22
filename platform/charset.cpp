/*
 * Decodes, encodes and measures characters according to the encoding that learn_encoding derives
 * from the locale and stores in current_encoding and current_width. The other functions depend on
 * these two, so a locale change has to go through set_locale; a bare setlocale would leave them
 * out of step. decode_high picks the decoder, and cut_to and printable_form walk a text by the
 * lengths it returns. An invalid sequence has length 1, so such a walk always moves on.
 */
#include "platform/charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace velmora {
namespace {

struct EucCodeSet {
  std::string_view name;
  EucWidth width;
};

constexpr EucCodeSet kEucCodeSets[] = {
    {"EUC-JP", {{2, 1, 2}, {2, 1, 2}, true}},
    {"EUC-KR", {{2, 0, 0}, {2, 0, 0}, true}},
    {"EUC-TW", {{2, 3, 0}, {2, 2, 0}, true}},
    {"GB2312", {{2, 0, 0}, {2, 0, 0}, true}},
};

constexpr unsigned char kFirstEucByte = 0xa1;

// These starting values fit the "C" locale, which is in force until a program sets another.
constinit Encoding current_encoding = Encoding::SingleByte;
constinit EucWidth current_width;

void learn_encoding() {
  // Both are reset first, so that going from EUC-JP to an unlisted multibyte locale leaves no old
  // widths behind.
  current_encoding = Encoding::SingleByte;
  current_width = {};
  if (MB_CUR_MAX == 1) return;
  const std::string_view name = nl_langinfo(CODESET);
  if (name == "UTF-8") current_encoding = Encoding::Utf8;
  for (const EucCodeSet& set : kEucCodeSets) {
    if (name != set.name) continue;
    current_encoding = Encoding::Euc;
    current_width = set.width;
  }
}

unsigned char byte_at(std::string_view text, std::size_t index) {
  return static_cast<unsigned char>(text[index]);
}

Character invalid(unsigned char first, bool truncated = false) {
  return {.code = first, .valid = false, .truncated = truncated};
}

Character decode_utf8(std::string_view text) {
  const unsigned char first = byte_at(text, 0);
  // Bytes 0x80 to 0xbf only continue a character, 0xc0 and 0xc1 could only begin overlong forms,
  // and those above 0xf4 would lead beyond U+10FFFF.
  if (first < 0xc2 || first > 0xf4) return invalid(first);
  const std::uint8_t length = first < 0xe0 ? 2 : first < 0xf0 ? 3 : 4;

  // The range of the second byte rules out overlong forms, surrogates and codes beyond U+10FFFF.
  unsigned char low = first == 0xe0 ? 0xa0 : first == 0xf0 ? 0x90 : 0x80;
  unsigned char high = first == 0xed ? 0x9f : first == 0xf4 ? 0x8f : 0xbf;
  // The mask keeps the value bits of the first byte. With length 3 it is 0x0f, so 0xe2 gives 2,
  // and the bytes e2 82 ac build up to 0x20ac.
  std::uint32_t code = first & (0x7fU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return invalid(first, true);
    const unsigned char byte = byte_at(text, i);
    if (byte < low || byte > high) return invalid(first);
    code = code << 6 | (byte & 0x3fU);
    // Only the second byte has a narrowed range; the later ones may be any continuation byte.
    low = 0x80;
    high = 0xbf;
  }
  return {.code = code, .length = length};
}

// The index in EucWidth of the code set that a character with this first byte belongs to.
int code_set(unsigned char first) {
  return first == kSingleShift2 ? 1 : first == kSingleShift3 ? 2 : 0;
}

Character decode_euc(std::string_view text) {
  const unsigned char first = byte_at(text, 0);
  const int set = code_set(first);
  if (set == 0 && first < kFirstEucByte) return {.code = first};  // a control character
  // A width of 0 means that the locale lacks this code set, as with 0x8e in EUC-KR. Without this
  // test the shift byte alone would pass as a valid character.
  if (current_width.bytes[set] == 0) return invalid(first);

  // The shift byte is added to the width: in EUC-JP, 0x8e starts 1 + 1 = 2 bytes and 0x8f starts 2
  // + 1 = 3.
  const auto length = static_cast<std::uint8_t>(current_width.bytes[set] + (set == 0 ? 0 : 1));
  std::uint32_t code = first;
  for (std::size_t i = 1; i < length; ++i) {
    if (i == text.size()) return invalid(first, true);
    if (byte_at(text, i) < kFirstEucByte) return invalid(first);
    code = code << 8 | byte_at(text, i);
  }
  return {.code = code, .length = length};
}

std::string encode_utf8(std::uint32_t code) {
  const int trailing = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  // The shifted constant leaves one more leading 1 bit in the low byte than there are trailing
  // bytes, and the cast drops the rest. For 0x20ac, trailing is 2, and 0x3fe0 | 2 ends in 0xe2.
  std::string bytes(1, static_cast<char>(0xff80U >> trailing | code >> (6 * trailing)));
  for (int shift = 6 * (trailing - 1); shift >= 0; shift -= 6) {
    bytes += static_cast<char>(0x80 | (code >> shift & 0x3f));
  }
  return bytes;
}

}  // namespace

bool set_locale(int category, const char* name) {
  if (std::setlocale(category, name) == nullptr) return false;
  learn_encoding();
  return true;
}

Encoding encoding() { return current_encoding; }

EucWidth getwidth() { return current_width; }

Character decode_high(std::string_view text) {
  if (current_encoding == Encoding::Utf8) return decode_utf8(text);
  if (current_encoding == Encoding::Euc) return decode_euc(text);
  return {.code = byte_at(text, 0)};
}

std::string encode(std::uint32_t code) {
  if (current_encoding == Encoding::Utf8 && code >= 0x80) return encode_utf8(code);
  std::string bytes;
  // The loop runs at least once, so code 0 gives one NUL byte. Each byte goes in front of the
  // lower ones, so 0xa4a2 comes out as a4 a2, undoing the packing in decode_euc.
  do {
    bytes.insert(bytes.begin(), static_cast<char>(code & 0xff));
    code >>= 8;
  } while (code != 0);
  return bytes;
}

std::string_view cut_to(std::string_view text, std::size_t bytes) {
  text = text.substr(0, bytes);
  for (std::size_t place = 0; place < text.size();) {
    const Character character = decode(text.substr(place));
    // Only an unfinished character is cut off; a sequence that is invalid for another reason stays
    // and counts as one byte.
    if (character.truncated) return text.substr(0, place);
    place += character.length;
  }
  return text;
}

bool wisprint(Character character) {
  if (!character.valid) return false;
  if (character.length == 1) return std::isprint(static_cast<int>(character.code)) != 0;
  // An EUC code is a row of packed bytes and not a wide character, so iswprint is not asked about
  // it.
  return current_encoding == Encoding::Euc || std::iswprint(character.code) != 0;
}

std::string printable_form(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const Character character = decode(text);
    shown += wisprint(character) ? text.substr(0, character.length) : "?";
    text.remove_prefix(character.length);
  }
  return shown;
}

int scrwidth(Character character) {
  if (!wisprint(character)) return 0;
  if (character.length == 1) return 1;
  if (current_encoding == Encoding::Euc) {
    // Recovers the first byte from the packed code: 0x8fa2af has length 3, and shifting it by 16
    // gives 0x8f.
    const auto first = static_cast<unsigned char>(character.code >> (8 * (character.length - 1)));
    return current_width.columns[code_set(first)];
  }
  const int width = wcwidth(static_cast<wchar_t>(character.code));
  return width < 0 ? 0 : width;
}

}  // namespace velmora
