// Memory for tables that are large and visited at random, where the processor would otherwise
// spend most of its time on finding the page.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

namespace velmora {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Asks the host for huge pages when an allocation fills one. Anything smaller is ordinary memory.
template <typename T>
struct HugePageAllocator {
  using value_type = T;

  T* allocate(std::size_t count) {
    void* const memory = ::operator new(count * sizeof(T), alignment(count));
    if (is_huge(count)) madvise(memory, count * sizeof(T), MADV_HUGEPAGE);  // a mere hint
    return static_cast<T*>(memory);
  }

  void deallocate(T* memory, std::size_t count) { ::operator delete(memory, alignment(count)); }

  bool operator==(const HugePageAllocator&) const = default;

 private:
  static bool is_huge(std::size_t count) { return count * sizeof(T) >= kHugePage; }

  static std::align_val_t alignment(std::size_t count) {
    return std::align_val_t{is_huge(count) ? kHugePage : alignof(T)};
  }
};

template <typename T>
using HugeVector = std::vector<T, HugePageAllocator<T>>;

}  // namespace velmora
