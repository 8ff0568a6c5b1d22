// Prints the last lines of an input from the last to the first.
//
// Memory stays within a few MiB whatever the input and however long its lines. A file that can be
// positioned is read backwards; other input is kept as keeper.h says.
#pragma once

#include "filters/tail/request.h"
#include "platform/block_reader.h"
#include "platform/writer.h"

namespace velmora::tail {

// The last `request.count` lines (at least one) of what `in` reads from `fd`; a last line without a
// newline gets one. `name` is the input's in a message. A positioned file is left at its end.
void copy_reversed(const Request& request, int fd, const char* name, BlockReader& in, Writer& out);

}  // namespace velmora::tail
