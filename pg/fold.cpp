#include "pg/fold.h"

#include <algorithm>

#include "platform/charset.h"

namespace velmora::pg {
namespace {

constexpr int kTabWidth = 8;

bool is_plain(char byte) { return byte >= ' ' && byte <= '~'; }

int column_after(Character character, int column) {
  switch (character.code) {
    case '\b': return std::max(column - 1, 0);
    case '\t': return column - column % kTabWidth + kTabWidth;
    case '\r': return 0;
    default: return column + scrwidth(character);
  }
}

}  // namespace

std::optional<Fold> getline(std::string_view bytes, bool at_end, int columns) {
  std::size_t length = 0;
  int width = 0;
  for (;;) {
    const std::size_t plain_end =
        std::min({bytes.size(), kMaxLineBytes,
                  length + static_cast<std::size_t>(std::max(columns - width, 0))});
    for (; length < plain_end && is_plain(bytes[length]); ++length) ++width;

    if (length == bytes.size()) return at_end ? std::optional(Fold{length, width}) : std::nullopt;
    // Also after a full row: a line exactly as wide as the screen is not followed by an empty one.
    if (bytes[length] == '\n') return Fold{length + 1, width};
    if (width >= columns) return Fold{length, width};

    const Character character = decode(bytes.substr(length));
    if (character.truncated && !at_end) return std::nullopt;
    // The first character is taken even if it is wider than the screen.
    const bool too_wide = length > 0 && width + scrwidth(character) > columns;
    if (too_wide || length + character.length > kMaxLineBytes) return Fold{length, width};
    length += character.length;
    width = column_after(character, width);
  }
}

}  // namespace velmora::pg
