// Shell patterns: `*`, `?`, and bracket expressions with ranges and a leading `!`. A backslash
// quotes the next character, also inside brackets. A multibyte character counts as one.
#pragma once

#include <string_view>

namespace velmora {

// Whether the pattern matches the whole of the text. Takes at worst the product of the two lengths
// in time, and no memory.
bool gmatch(std::string_view text, std::string_view pattern);

}  // namespace velmora
