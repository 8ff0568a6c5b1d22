// Turns words into texts and arguments: parameters, command substitution, double quotes, and then
// fields and file names. All results lie on the word stack, with a NUL after them. Errors are
// fatal.
#pragma once

#include <span>
#include <string_view>

#include "platform/command.h"
#include "sh/memory.h"

namespace velmora::sh {

// One text, which still has its quote marks (sh/text.h).
std::span<char> expand_string(std::string_view word);

// One text, without them.
std::string_view expand_trimmed(std::string_view word);

// The argument vector that the words give. A null pointer follows it.
Arguments expand_args(std::span<const std::string_view> words);

// The body of a here-document, in which double quotes are ordinary characters.
std::string_view expand_heredoc(std::string_view body);

}  // namespace velmora::sh
