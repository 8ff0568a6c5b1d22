#include "ls/width.h"

#include <algorithm>
#include <cctype>

#include "platform/charset.h"

namespace velmora::ls {
namespace {

std::size_t columns_of(Character character) {
  return character.length == 1 ? 1 : static_cast<std::size_t>(scrwidth(character));
}

}  // namespace

std::size_t display_width(std::string_view text) {
  if (!multibyte_locale()) return text.size();
  std::size_t width = 0;
  while (!text.empty()) {
    const Character character = decode(text);
    width += columns_of(character);
    text.remove_prefix(character.length);
  }
  return width;
}

bool is_shown(unsigned char byte) {
  return std::isprint(byte) != 0 || (byte > 0x7f && multibyte_locale());
}

std::size_t shown_width(std::string_view name, Quoting quoting) {
  constexpr std::size_t kEscapeGrowth = 3;  // a backslash and three digits in the place of a byte
  const std::size_t width = display_width(name);
  if (quoting != Quoting::Octal) return width;
  const auto hidden = static_cast<std::size_t>(std::ranges::count_if(
      name, [](char byte) { return !is_shown(static_cast<unsigned char>(byte)); }));
  return width + kEscapeGrowth * hidden;
}

std::string_view cutname(std::string_view text, std::size_t columns) {
  std::size_t length = 0;
  while (length < text.size()) {
    const Character character = decode(text.substr(length));
    const std::size_t needed = columns_of(character);
    if (needed > columns) break;
    columns -= needed;
    length += character.length;
  }
  return text.substr(0, length);
}

}  // namespace velmora::ls
