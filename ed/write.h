// Writing the buffer to a file or to a shell command.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

// The w and W commands.
void write_file(Editor& editor);

// Saves the whole buffer in "ed.hup", here or else in the home directory, if either can be created.
void write_hangup_file(Editor& editor);

}  // namespace velmora::ed
