#include "platform/private_break.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace velmora {
namespace {

// The host's break grows upwards and its mappings downwards, terabytes apart. This far above the
// former, neither is ever met.
constexpr std::uintptr_t kDistance = std::uintptr_t{1} << 38;

std::size_t whole_pages(std::size_t size) {
  const auto page = static_cast<std::size_t>(getpagesize());
  return (size + page - 1) / page * page;
}

void* first_address() {
  const auto host_data = reinterpret_cast<std::uintptr_t>(&kDistance);
  return reinterpret_cast<void*>(whole_pages(host_data + kDistance));
}

}  // namespace

bool PrivateBreak::resize(std::size_t new_size) {
  new_size = whole_pages(new_size);
  if (new_size > size()) return grow(new_size - size());
  const std::size_t spare = size() - new_size;
  if (munmap(end_ - spare, spare) != 0) return spare == 0;
  end_ -= spare;
  mark_in_use(end_, spare);  // by whoever gets these addresses next
  return true;
}

bool PrivateBreak::grow(std::size_t bytes) {
  const bool first = start_ == nullptr;
  void* const mapped = mmap(first ? first_address() : end_, bytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return false;
  if (first) start_ = end_ = static_cast<char*>(mapped);
  if (mapped != end_) {
    munmap(mapped, bytes);
    return false;
  }
  mark_unused(end_, bytes);
  end_ += bytes;
  return true;
}

}  // namespace velmora
