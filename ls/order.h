// The order of a listing.
#pragma once

#include <span>

#include "ls/entry.h"
#include "ls/options.h"

namespace velmora::ls {

// By name, byte by byte, or with -t the newest first; -r turns either round.
void sort_entries(std::span<Entry> entries, const Options& options);

// The same, except that directories come after all other files unless they are listed as files.
void sort_operands(std::span<Entry> operands, const Options& options);

}  // namespace velmora::ls
