#include "ls/order.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velmora::ls {
namespace {

// An entry with the first bytes of its name as numbers that sort as they do. Most comparisons
// of a large directory are settled by them, without a look at names spread over the heap.
struct Keyed {
  std::uint64_t high;  // bytes 0 to 7
  std::uint64_t low;   // bytes 8 to 15
  Entry entry;
};

// Eight bytes of the name from `start` on, the first highest; a short name is padded with NULs,
// which sort before any byte that a name holds.
std::uint64_t bytes_at(std::string_view name, std::size_t start) {
  std::uint64_t bytes = 0;
  for (std::size_t i = start; i < start + sizeof bytes; ++i) {
    bytes = bytes << 8U | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0U);
  }
  return bytes;
}

bool before(const Keyed& left, const Keyed& right) {
  if (left.high != right.high) return left.high < right.high;
  if (left.low != right.low) return left.low < right.low;
  return left.entry.name < right.entry.name;
}

void sort_by_name(std::span<Entry> entries) {
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (const Entry& entry : entries) {
    keyed.push_back({bytes_at(entry.name, 0), bytes_at(entry.name, 8), entry});
  }
  std::ranges::sort(keyed, before);
  std::ranges::transform(keyed, entries.begin(), &Keyed::entry);
}

}  // namespace

void sort_entries(std::span<Entry> entries, const Options& options) {
  if (options.tflg) {
    std::ranges::sort(entries, std::greater(), [](const Entry& entry) {
      return std::pair(entry.status->time.tv_sec, entry.status->time.tv_nsec);
    });
  } else {
    sort_by_name(entries);
  }
  if (options.rflg) std::ranges::reverse(entries);
}

void sort_operands(std::span<Entry> operands, const Options& options) {
  sort_entries(operands, options);
  if (options.dflg) return;
  std::stable_partition(operands.begin(), operands.end(), std::not_fn(&Entry::is_directory));
}

}  // namespace velmora::ls
