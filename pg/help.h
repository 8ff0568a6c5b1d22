// The list of commands.
#pragma once

#include "platform/writer.h"

namespace velmora::pg {

void help(Writer& out);

}  // namespace velmora::pg
