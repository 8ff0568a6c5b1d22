// Patterns with quote marks (sh/text.h), matched against file names and against words.
#pragma once

#include <span>
#include <string_view>

#include "sh/fields.h"

namespace velmora::sh {

// Adds the names that match, in byte order; false if the field is no pattern or matches nothing.
bool glob_expand(std::string_view field, ArgumentList& arguments);

// Whether a pattern of a case command accepts the subject. The pattern is used up.
bool case_matches(std::string_view subject, std::span<char> pattern);

}  // namespace velmora::sh
