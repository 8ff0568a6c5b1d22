// Commands that the editor has the shell run.
#pragma once

#include "ed/editor.h"
#include "platform/process.h"

namespace velmora::ed {

// The "!" command.
void oberalcom(Editor& editor);

// Starts the shell command in `files.file`, with `files.io` as a pipe to or from it.
void open_command(Editor& editor, PipeDirection direction);

// Waits for the child at the other end of `files.io`, if there is one; `io` must be closed.
void await_command(Editor& editor);

}  // namespace velmora::ed
