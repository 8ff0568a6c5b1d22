// The shell's memory: a heap, and directly above it the word stack, on one private break.
//
//   | heap: a ring of blocks ... | top block | finished items ... | growing item -> |   break
//
// The heap holds what outlives a command. The word stack holds words, trees and argument vectors,
// and is released in bulk. When the heap must grow, the stack in its way is frozen into a heap
// block and begins anew higher up: finished items keep their addresses, the growing item moves.
//
// Nothing here returns a failure: a lack of memory is the fatal error "Out of memory".
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <span>
#include <string_view>
#include <utility>

#include "platform/private_break.h"

namespace velmora::sh {

// Before anything else here is used.
void init_memory();

// The heap.

void* heap_alloc(std::size_t size);

// Ignores a pointer from outside the heap, so a text of the environment may be passed as well.
void heap_free(const void* pointer);

char* heap_strdup(std::string_view text);

// Puts a copy of `text`, which may be null or the old text itself, in the place of the old text.
void replace_string(const char*& slot, const char* text);

std::pmr::memory_resource* heap_memory();

// An object on the heap that stays until the process ends.
template <typename Object, typename... Values>
Object& make_permanent(Values&&... values) {
  return *std::pmr::polymorphic_allocator<>(heap_memory())
              .new_object<Object>(std::forward<Values>(values)...);
}

// The word stack.

namespace detail {

struct WordStack {
  char* stack_base = nullptr;
  char* item_base = nullptr;
  char* item_top = nullptr;
  char* limit = nullptr;  // short of the break by what finishing an item may take
};

inline constinit WordStack word_stack;

void grow_stack(std::size_t size);

// Makes the growing item longer, and gives the new part.
inline char* extend_item(std::size_t size) {
  if (word_stack.limit - word_stack.item_top < static_cast<std::ptrdiff_t>(size)) [[unlikely]] {
    grow_stack(size);
  }
  mark_in_use(word_stack.item_top, size);
  return std::exchange(word_stack.item_top, word_stack.item_top + size);
}

}  // namespace detail

inline void stack_push(char byte) { *detail::extend_item(1) = byte; }

inline void stack_append(std::string_view text) {
  text.copy(detail::extend_item(text.size()), text.size());
}

// The growing item so far. It may move whenever the heap is used.
inline std::string_view stack_item() {
  return {detail::word_stack.item_base, detail::word_stack.item_top};
}

// Cuts the growing item back to `size` bytes.
inline void stack_truncate(std::size_t size) {
  detail::word_stack.item_top = detail::word_stack.item_base + size;
}

// Finishes the growing item. A NUL follows the text.
std::span<char> stack_commit();

// These make a finished item, so none may be growing.
void* stack_alloc(std::size_t size);
char* stack_strdup(std::string_view text);
std::pmr::memory_resource* stack_memory();

inline char* stack_mark() { return detail::word_stack.item_base; }

// Drops all that was put on the stack since the mark was taken; everything, for a null mark.
void stack_release(char* mark);

// Gives memory back to the system when much is free.
void stack_trim();

// Releases what a scope has put on the stack.
class StackScope {
 public:
  StackScope() = default;
  StackScope(const StackScope&) = delete;
  StackScope& operator=(const StackScope&) = delete;
  ~StackScope() { stack_release(mark_); }

 private:
  char* mark_ = stack_mark();
};

// The same in the middle of a growing item, which goes on growing afterwards.
class ItemSetAside {
 public:
  ItemSetAside() = default;
  ItemSetAside(const ItemSetAside&) = delete;
  ItemSetAside& operator=(const ItemSetAside&) = delete;

  // Not for the destructor to do: it may fail, and after an error nobody wants the item.
  void resume() const;

 private:
  std::span<char> item_ = stack_commit();
};

inline std::string_view as_text(std::span<const char> item) { return {item.data(), item.size()}; }

}  // namespace velmora::sh
