/*
 * Holds back a block of memory and frees it when an allocation fails, so that the message can
 * still be built.
 */
#include "awk/fatal.h"

#include <utility>

namespace velmora::awk {
namespace {

constinit void* spare_memory = nullptr;

[[noreturn]] void out_of_memory() {
  ::operator delete(std::exchange(spare_memory, nullptr));
  throw std::bad_alloc();
}

}  // namespace

void set_memory_aside() {
  spare_memory = ::operator new(16 * kLongestQuotation);
  std::set_new_handler(out_of_memory);
}

}  // namespace velmora::awk
