/*
 * Shortens a text in place: by its first line, or down to a limit.
 */
#include "sed/space.h"

#include <algorithm>
#include <cstring>

#include "platform/charset.h"

namespace velmora::sed {

bool Space::remove_first_line() {
  const std::size_t newline = text().find('\n');
  if (newline == std::string_view::npos) return false;
  size_ -= newline + 1;
  // The two ranges may overlap, which memcpy does not allow.
  std::memmove(bytes_.get(), bytes_.get() + newline + 1, size_);
  return true;
}

void Space::cut(std::size_t limit) {
  overflowed_ = false;
  size_ = std::min(size_, limit);
  if (encoding() == Encoding::Utf8) size_ = cut_to(text(), size_).size();
}

}  // namespace velmora::sed
