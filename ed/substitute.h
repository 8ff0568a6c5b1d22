// The s command.
#pragma once

#include "ed/editor.h"

namespace velmora::ed {

void substitute(Editor& editor);

}  // namespace velmora::ed
