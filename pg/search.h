// Looking for a pattern among the display lines that are not on the screen.
#pragma once

#include <optional>
#include <string_view>

#include "pg/pager.h"

namespace velmora::pg {

// The screen that shows the `n`th match after the screen last shown, or for a negative `n` before
// it. An empty pattern is the last one. Nothing after a message and the bell. May throw Interrupt.
std::optional<Screen> search(Pager& pager, LineTable& lines, std::string_view pattern,
                             LineNumber n);

// Says that a search has ended without a match.
void report_not_found(Pager& pager);

}  // namespace velmora::pg
