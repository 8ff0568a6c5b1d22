// Sorts lines in memory: a quicksort of up to 32 blocks, and a merge of those.
#pragma once

#include <span>

#include "sort/order.h"
#include "sort/streams.h"

namespace velmora::sort {

// Writes the lines in order, and leaves them in none. They are given from the last read to the
// first, which matters to the choice among equal ones.
void msort(std::span<Line> lines, const Order& order, Output& out);

}  // namespace velmora::sort
