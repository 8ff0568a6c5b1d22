// A stack for recursion whose depth the input decides, and a way to stop before its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmora {

class StackLimit {
 public:
  StackLimit() = default;  // one that is never reached
  explicit StackLimit(std::uintptr_t lowest) : lowest_(lowest) {}

  // Whether the caller should go no deeper. There is still room to report that and to throw.
  bool reached() const {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lowest_;
  }

 private:
  std::uintptr_t lowest_ = 0;
};

// Calls `work` on a stack of `size` bytes, or as much of that as can be had, or failing that on the
// caller's own, and passes on what it throws. The limits that children inherit stay as they are.
void run_on_large_stack(std::size_t size, const std::function<void(StackLimit)>& work);

}  // namespace velmora
