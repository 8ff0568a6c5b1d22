// Reads the input in runs, each as much as a fixed area holds, and sorts each run.
#pragma once

#include "sort/options.h"
#include "sort/order.h"
#include "sort/run_files.h"

namespace velmora::sort {

// A single run goes straight to the output; several go to `files`, to be merged.
void sort_runs(const Options& options, const Order& order, RunFiles& files);

}  // namespace velmora::sort
