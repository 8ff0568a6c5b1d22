// Runs a compiled script over the input.
#pragma once

#include "platform/command.h"
#include "platform/writer.h"
#include "sed/script.h"

namespace velmora::sed {

// Edits the files, or standard input if there are none, until their end, a q command or a failed
// write on `out`. False if some input could not be read or some text did not fit; that has been
// reported. Closing `out` and the script's streams, and reporting on them, is left to the caller.
[[nodiscard]] bool execute_files(Script& script, Arguments files, Writer& out);

}  // namespace velmora::sed
