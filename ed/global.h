// The commands that run other commands on each line that matches, or does not.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

void global(Editor& editor);   // g and v: one list of commands for all lines
void globaln(Editor& editor);  // G and V: each line is shown, and a list is read for it

}  // namespace velmora::ed
