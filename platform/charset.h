// How many bytes and columns a character has in the locale in force.
//
// Three kinds of locale are known: one byte a character, UTF-8, and the EUC family. Any other is
// taken byte by byte. In all three a byte below 0x80 is a character of its own and never part of a
// longer one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace velmora {

enum class Encoding { SingleByte, Utf8, Euc };

constexpr std::size_t kMaxCharacterBytes = 4;

// Sets a locale category as setlocale does ("" takes it from the environment) and keeps this layer
// in step with it. False, with nothing changed, when the host has no such locale.
bool set_locale(int category, const char* name = "");

Encoding encoding();

inline bool multibyte_locale() { return encoding() != Encoding::SingleByte; }

struct Character {
  // The byte, the UTF-8 code point, or the EUC bytes packed with the first one highest: in each
  // encoding, the order that ranges follow. For an invalid sequence, its first byte.
  std::uint32_t code = 0;
  std::uint8_t length = 1;  // in bytes; 1 for an invalid sequence
  bool valid = true;
  bool truncated = false;  // invalid only because the text ended: more bytes may complete it
};

Character decode_high(std::string_view text);

// The character at the start of `text`, which must not be empty.
inline Character decode(std::string_view text) {
  const auto first = static_cast<unsigned char>(text.front());
  return first < 0x80 ? Character{.code = first} : decode_high(text);
}

// Takes the bytes of that character off the text.
inline std::string_view take_character(std::string_view& text) {
  return take_bytes(text, decode(text).length);
}

// The bytes of the valid character with this code.
std::string encode(std::uint32_t code);

// At most the first `bytes` bytes of a text, less a character that is left unfinished at their end.
std::string_view cut_to(std::string_view text, std::size_t bytes);

// Whether the character is valid and can be shown.
bool wisprint(Character character);

// The text with a '?' for each character that cannot be shown: for a name that a stranger chose,
// which must neither begin a line of its own nor steer the terminal.
std::string printable_form(std::string_view text);

// The columns that the character takes on a screen; 0 for one that cannot be shown.
int scrwidth(Character character);

// The widths of the three supplementary code sets of an EUC locale. The byte widths of sets 2 and
// 3 leave out the single-shift byte that introduces such a character; 0 means no such set.
struct EucWidth {
  int bytes[3] = {1, 0, 0};
  int columns[3] = {1, 0, 0};
  bool multibyte = false;  // set in EUC locales only: UTF-8 has no code sets
};

constexpr unsigned char kSingleShift2 = 0x8e;
constexpr unsigned char kSingleShift3 = 0x8f;

EucWidth getwidth();

}  // namespace velmora
