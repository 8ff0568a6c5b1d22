// The commands that read a file, or the output of a shell command, into the buffer.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

void edit_file(Editor& editor);  // e and E
void read_file(Editor& editor);  // r

// Warns of unsaved changes, once: the same command is obeyed if it is given again.
void guard_changes(Editor& editor);

}  // namespace velmora::ed
