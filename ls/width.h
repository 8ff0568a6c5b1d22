// The room that a name takes on a screen. A byte that is no part of a multibyte character takes
// one column, whatever it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::ls {

std::size_t display_width(std::string_view text);

// As many whole characters from the start of the text as fit in these columns.
std::string_view cutname(std::string_view text, std::size_t columns);

}  // namespace velmora::ls
