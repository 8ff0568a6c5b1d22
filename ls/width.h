// The room that a name takes on a screen. A byte that is no part of a multibyte character takes
// one column, whatever it is.
#pragma once

#include <cstddef>
#include <string_view>

#include "ls/options.h"

namespace velmora::ls {

std::size_t display_width(std::string_view text);

// Whether -q and -b leave the byte as it is.
bool is_shown(unsigned char byte);

// The width of a name as it is printed, after what -b makes of the bytes that cannot be shown.
std::size_t shown_width(std::string_view name, Quoting quoting);

// As many whole characters from the start of the text as fit in these columns.
std::string_view cutname(std::string_view text, std::size_t columns);

}  // namespace velmora::ls
