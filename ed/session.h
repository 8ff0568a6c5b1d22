// One run of the editor, from the key and the first file to the exit status. Errors and signals
// come back to here.
#pragma once

#include "ed/editor.h"
#include "platform/writer.h"

namespace velmora::ed {

constexpr int kTrouble = 2;

// Obeys the commands on standard input, and gives the exit status.
int edit(Options options, Writer out);

}  // namespace velmora::ed
