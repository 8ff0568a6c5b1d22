// Where a display line ends: at a newline, at the right margin, or when it has too many bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora::pg {

constexpr std::size_t kMaxLineBytes = 1022;  // not counting a newline

struct Fold {
  std::size_t length;  // with the newline that belongs to the line, if one does
  int width;           // the column that the line ends in
};

// The display line at the start of `bytes`, on a screen of that many columns. Nothing if that
// depends on bytes that are yet to come, which none are if `at_end` is set.
std::optional<Fold> getline(std::string_view bytes, bool at_end, int columns);

}  // namespace velmora::pg
