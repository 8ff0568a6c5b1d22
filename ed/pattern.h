// Regular expressions between delimiters.
#pragma once

#include <string>
#include <string_view>

#include "ed/editor.h"

namespace velmora::ed {

// The next multibyte character of a command; empty at the end of input.
std::string read_character(Input& input);

// Reads an expression and makes it the remembered one; an empty one leaves that as it is, and an
// error forgets it. False if the line ended without the delimiter; the newline is then left unread.
bool comple(Editor& editor, std::string_view delimiter);

// Whether the remembered expression matches a line. Line 0 never matches.
bool execute(Editor& editor, Line line);

}  // namespace velmora::ed
