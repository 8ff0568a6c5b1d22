// What dd reports when it ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::dd {

struct RecordCounts {
  std::uint64_t full = 0;
  std::uint64_t partial = 0;

  void add(std::size_t size, std::size_t full_size) { ++(size == full_size ? full : partial); }
};

struct Statistics {
  RecordCounts in;
  RecordCounts out;
  std::uint64_t truncated = 0;
};

void print_stats(const Statistics& statistics);

// Prints the statistics and ends the command after a failure or an interrupt.
[[noreturn]] void terminate(const Statistics& statistics);

}  // namespace velmora::dd
