// The cache of the two tables, etc/ps_data under the root: for each, a count and the entries.
//
// A writer removes the old file and locks the new one, so a reader sees one or the other whole, or
// an empty file, which is no cache.
#pragma once

#include <sys/types.h>

#include <optional>

#include "sysinfo/ps/tables.h"

namespace velmora::ps {

// The tables from the cache if it is valid. Otherwise they are built, and the cache is written
// again; a failure of that is only reported.
Tables load_tables();

// The tables in an open cache file of this size; nothing if it does not hold exactly two. Whatever
// its counts say, no more memory is taken than the file is long.
std::optional<Tables> read_tables(int fd, off_t size);

}  // namespace velmora::ps
