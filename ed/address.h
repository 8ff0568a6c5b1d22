// What stands around a command's letter: the addresses before it, and the suffix after it.
#pragma once

#include <optional>

#include "ed/editor.h"

namespace velmora::ed {

// Reads one address, if there is one: a line from 0 to the last.
std::optional<Line> address(Editor& editor);

// Reads the addresses of a command, if it has any.
std::optional<Range> read_range(Editor& editor);

// Reads the letter of a mark.
char read_mark(Input& input);

// The range of the command at hand, which must be in order. If none was typed, it is the current
// line or the whole buffer.
Range setdot(const Editor& editor);
Range setall(const Editor& editor);

// Refuses a command that was given an address.
void setnoaddr(const Editor& editor);

// Gives the range back if all of its lines exist.
Range nonzero(const Editor& editor, Range range);

// Reads the end of a command: p, l, n or nothing, and the newline.
void newline(Editor& editor);

}  // namespace velmora::ed
