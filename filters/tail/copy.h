// Finds the part of an input that was asked for, and writes it.
//
// A failed read ends the copy and stays in the reader; a failed write stays in the writer. Trouble
// with a temporary file ends the command, and so does a file that shrinks while its lines are
// printed backwards.
#pragma once

#include "filters/tail/request.h"
#include "platform/block_reader.h"
#include "platform/writer.h"

namespace velmora::tail {

// `in` reads from `fd`, which is left at the end of the input if it can be positioned. `name` is
// the input's in a message.
void copy_part(const Request& request, int fd, const char* name, BlockReader& in, Writer& out);

// Copies all that the input has left for now.
void copy_rest(BlockReader& in, Writer& out);

}  // namespace velmora::tail
