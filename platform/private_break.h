// A program break of one's own: memory that grows and shrinks at its end and never moves.
//
// The host's break stays with the C library's allocator. No address space is set aside beforehand,
// so a limit on it is charged only for what is in use.
#pragma once

#include <cstddef>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(start, size) ((void)(start), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(start, size) ((void)(start), (void)(size))
#endif

namespace velmora {

// Tell the address sanitizer, if there is one, which bytes of a private break are handed out.
inline void mark_in_use(const void* start, std::size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(start, size);
}
inline void mark_unused(const void* start, std::size_t size) {
  ASAN_POISON_MEMORY_REGION(start, size);
}

// Lasts as long as the process; one is enough for it.
class PrivateBreak {
 public:
  // Both are null before the first growth.
  char* start() const { return start_; }
  char* end() const { return end_; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - start_); }

  // Moves the end to `size` bytes from the start, rounded up to whole pages. New memory is marked
  // unused. False, with nothing changed, when the host refuses.
  [[nodiscard]] bool resize(std::size_t size);

 private:
  bool grow(std::size_t bytes);

  char* start_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace velmora
