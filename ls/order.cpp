#include "ls/order.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace velmora::ls {

void sort_entries(std::span<Entry> entries, const Options& options) {
  if (options.tflg) {
    std::ranges::sort(entries, std::greater(), [](const Entry& entry) {
      return std::pair(entry.status->time.tv_sec, entry.status->time.tv_nsec);
    });
  } else {
    std::ranges::sort(entries, std::less(), &Entry::name);
  }
  if (options.rflg) std::ranges::reverse(entries);
}

void sort_operands(std::span<Entry> operands, const Options& options) {
  sort_entries(operands, options);
  if (options.dflg) return;
  std::stable_partition(operands.begin(), operands.end(), std::not_fn(&Entry::is_directory));
}

}  // namespace velmora::ls
