// Prints the last lines of an input from the last to the first.
//
// Memory stays within a few MiB whatever the input and however long its lines. A file that can be
// positioned is read backwards; other input that outgrows the memory goes to a temporary file,
// which has no name, so that nothing is left behind by any end. A temporary file that cannot be
// made or written ends the command before anything is printed.
#pragma once

#include <cstdint>

#include "platform/block_reader.h"
#include "platform/writer.h"

namespace velmora::tail {

// The last `count` lines (at least one) of what `in` reads from `fd`; a last line without a newline
// gets one. `name` is the input's in a message. A positioned file is left at its end.
void copy_reversed(std::int64_t count, int fd, const char* name, BlockReader& in, Writer& out);

}  // namespace velmora::tail
