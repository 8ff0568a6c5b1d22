#include "sort/fields.h"

#include <algorithm>

#include "platform/charset.h"
#include "platform/text.h"

namespace velmora::sort {
namespace {

// Each of these takes an offset in the line and gives a later one, at most the line's length.

std::size_t pass_blanks(std::string_view line, std::size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

std::size_t pass_field(std::string_view line, std::size_t at) {
  at = pass_blanks(line, at);
  while (at < line.size() && !is_blank(line[at])) ++at;
  return at;
}

std::size_t find_separator(std::string_view line, std::size_t at, std::string_view tabchar) {
  if (static_cast<unsigned char>(tabchar.front()) < 0x80 || !multibyte_locale()) {
    return std::min(line.find(tabchar.front(), at), line.size());
  }
  // The separator's bytes may also be the end of one character and the start of the next.
  while (at < line.size() && !line.substr(at).starts_with(tabchar)) {
    at += decode(line.substr(at)).length;
  }
  return at;
}

// An EUC character counts as many times as it has columns.
std::size_t pass_euc_characters(std::string_view line, std::size_t at, std::int64_t count) {
  while (count > 0 && at < line.size()) {
    const Character character = decode(line.substr(at));
    const int columns = character.length == 1 ? 1 : scrwidth(character);
    if (columns > count) {
      const auto first = static_cast<unsigned char>(line[at]);
      const int shift = first == kSingleShift2 || first == kSingleShift3 ? 1 : 0;
      if (columns != character.length - shift) return line.size();
      return at + static_cast<std::size_t>(shift + count);
    }
    count -= columns;
    at += character.length;
  }
  return at;
}

std::size_t pass_characters(std::string_view line, std::size_t at, std::int64_t count) {
  if (encoding() == Encoding::Euc) return pass_euc_characters(line, at, count);
  for (; count > 0 && at < line.size(); --count) at += decode(line.substr(at)).length;
  return at;
}

enum class End { Start, Stop };

// The offset of one end of a key.
std::size_t skip(std::string_view line, const Position& position, End end,
                 std::string_view tabchar) {
  if (!position.fno) return line.size();
  std::size_t at = 0;
  for (std::int64_t left = *position.fno; left > 0; --left) {
    at = tabchar.empty() ? pass_field(line, at) : find_separator(line, at, tabchar);
    if (at == line.size()) return at;
    // A key stops before its last separator.
    if (left > 1 || end == End::Start) at += tabchar.size();
  }
  if (position.blank) at = pass_blanks(line, end == End::Stop && *position.fno > 0 ? at + 1 : at);
  return position.cno == 0 ? at : pass_characters(line, at, position.cno);
}

}  // namespace

std::string_view key_text(std::string_view line, const Key& key, std::string_view tabchar) {
  const std::size_t start = skip(line, key.start, End::Start, tabchar);
  const std::size_t stop = skip(line, key.end, End::Stop, tabchar);
  return line.substr(start, stop - std::min(start, stop));
}

}  // namespace velmora::sort
