// The second half of expansion: from an expanded word to arguments.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace velmora::sh {

using ArgumentList = std::pmr::vector<char*>;

// Without a quote mark before it, this ends a field whatever IFS says.
constexpr char kFieldBreak = '\0';

// Cuts the text at the unquoted characters of IFS, drops the empty fields, and adds each of the
// others, or the file names that it matches. The text is used up, with the byte after it.
void split_fields(std::span<char> text, ArgumentList& arguments);

// Whether the character, which may have several bytes, is one of those of `set`.
bool has_mbchar(std::string_view character, std::string_view set);

}  // namespace velmora::sh
