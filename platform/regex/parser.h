// From the text of an expression to its items.
//
// The corners of the syntax:
// - `*` and `\{` repeat only a one-character expression. Anywhere else (at the start, after a
//   group, a back-reference or another repetition) they are the characters `*` and `{`.
// - `^` is special only in first place and `$` only in last place, of the whole expression.
// - A backslash before any other character gives that character, and at the end itself.
// - In brackets a backslash is ordinary, and so are `]` in first place and `-` in first or last
//   place. A range that runs backwards is RangeEndpoint, as is a count above 255.
// - Between \{ and \} a number comes first (else BadNumber), and after it only a comma and perhaps
//   a second number (else BraceExpected, or TooManyNumbers for another comma).
// - A back-reference can name only a group that is already closed.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/regex.h"
#include "platform/regex/pattern.h"

namespace velmora::regex {

// Fills `pattern`, which must be fresh. See Regex::compile for `limit`.
RegexError parse(std::string_view text, std::size_t limit, Pattern& pattern);

}  // namespace velmora::regex
