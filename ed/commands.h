// The command loop. A global command comes back here to run its list.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

// Reads and obeys commands until the input ends. An error or a signal is thrown.
void commands(Editor& editor);

// Thrown to end the editor.
struct Quit {};

// Ends the editor, unless there are unsaved changes to warn of.
[[noreturn]] void quit(Editor& editor);

}  // namespace velmora::ed
