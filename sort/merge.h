// The work on files that are sorted already.
#pragma once

#include "sort/options.h"
#include "sort/order.h"
#include "sort/run_files.h"

namespace velmora::sort {

// Merges the operands under -m, and otherwise the runs, into the output, in as many passes as it
// takes.
void merge_files(const Options& options, const Order& order, RunFiles& runs);

// Whether the one operand is in order; the first line that is not is reported.
bool checksort(const Options& options, const Order& order);

}  // namespace velmora::sort
