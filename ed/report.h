// Answering an error, and explaining it.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

// Prints the "?" line, drops the input that belongs to the failed command, and ends its transfer.
void report(Editor& editor, Error error);

void explain(Editor& editor);      // h
void toggle_help(Editor& editor);  // H

}  // namespace velmora::ed
