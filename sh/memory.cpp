#include "sh/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "sh/diagnostics.h"

namespace velmora::sh {

using detail::word_stack;

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kHeaderSize = sizeof(std::uintptr_t);
constexpr std::size_t kHeapStep = std::size_t{8} * 1024;
constexpr std::size_t kBreakStep = std::size_t{64} * 1024;

// Between the top block and the stack: its header, and the link that a frozen stack will need.
constexpr std::size_t kStackOffset = kHeaderSize + kAlignment;

constexpr std::size_t aligned(std::size_t size) {
  return (size + kAlignment - 1) & ~(kAlignment - 1);
}

// The word in front of each heap block. To the sanitizer it stays unused, as a fence.
class Block {
 public:
  static Block* at(char* address) { return reinterpret_cast<Block*>(address); }
  static Block* of(const void* data) {
    return at(static_cast<char*>(const_cast<void*>(data)) - kHeaderSize);
  }

  char* address() { return reinterpret_cast<char*>(this); }
  char* data() { return address() + kHeaderSize; }
  std::size_t size() { return static_cast<std::size_t>(next()->address() - address()); }

  [[gnu::no_sanitize_address]] bool busy() const { return (word_ & kBusy) != 0; }
  [[gnu::no_sanitize_address]] Block* next() const {
    return reinterpret_cast<Block*>(word_ & ~kBusy);
  }
  [[gnu::no_sanitize_address]] void link(Block* next, bool busy) {
    word_ = reinterpret_cast<std::uintptr_t>(next) | (busy ? kBusy : 0);
  }

 private:
  static constexpr std::uintptr_t kBusy = 1;

  std::uintptr_t word_;
};

struct FrozenArea {
  FrozenArea* older;
};

constinit PrivateBreak region;
constinit Block* heap_base = nullptr;
constinit Block* heap_top = nullptr;    // always busy; leads back to the base
constinit Block* heap_rover = nullptr;  // where the next search starts
constinit std::size_t busy_bytes = 0;
constinit FrozenArea* frozen_areas = nullptr;  // newest and highest first

bool below(const void* low, const void* high) { return std::less<>()(low, high); }

std::size_t offset_of(const char* address) {
  return static_cast<std::size_t>(address - region.start());
}

bool set_break(std::size_t size) {
  if (!region.resize(size)) return false;
  word_stack.limit = region.end() - kAlignment;
  return true;
}

// Growth is in proportion to the size, so that its cost stays linear.
void extend_break(std::size_t needed) {
  needed += kAlignment;
  if (needed <= region.size()) return;
  if (!set_break(needed + std::max(kBreakStep, needed / 4)) && !set_break(needed)) out_of_memory();
}

void freeze_stack(Block* end) {
  mark_in_use(heap_top->data(), sizeof(FrozenArea));
  frozen_areas = new (heap_top->data()) FrozenArea{frozen_areas};
  heap_top->link(end, true);
  busy_bytes += heap_top->size();
}

// Puts a free block of at least `size` bytes under the rover.
void heap_grow(std::size_t size) {
  const std::string_view item = stack_item();
  const bool stack_used = word_stack.item_top != word_stack.stack_base;
  const std::size_t start = stack_used ? aligned(offset_of(word_stack.item_top)) + kHeaderSize
                                       : offset_of(heap_top->address());
  const std::size_t end = start + size + aligned(std::max(kHeapStep, busy_bytes / 2));
  extend_break(end + kStackOffset + item.size());

  heap_rover = Block::at(region.start() + start);
  if (stack_used) freeze_stack(heap_rover);
  heap_top = Block::at(region.start() + end);
  heap_rover->link(heap_top, false);
  heap_top->link(heap_base, true);

  word_stack.stack_base = heap_top->address() + kStackOffset;
  word_stack.item_base = word_stack.item_top = word_stack.stack_base;
  stack_append(item);
}

// The first free block of this size from `block` up to the top. Freeing only clears a bit: it is
// here that neighbours are merged.
Block* find_free(Block* block, std::size_t size) {
  for (; block != heap_top; block = block->next()) {
    if (block->busy()) continue;
    while (!block->next()->busy()) block->link(block->next()->next(), false);
    if (block->size() >= size) return block;
  }
  return nullptr;
}

// A walk round a heap that is nearly full would be long, and would soon be needed again.
bool worth_searching() { return busy_bytes < offset_of(heap_top->address()) / 4 * 3; }

class Resource final : public std::pmr::memory_resource {
 public:
  constexpr Resource(void* (*take)(std::size_t), void (*give_back)(const void*))
      : take_(take), give_back_(give_back) {}

 private:
  void* do_allocate(std::size_t size, std::size_t) override { return take_(size); }
  void do_deallocate(void* pointer, std::size_t, std::size_t) override { give_back_(pointer); }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  void* (*take_)(std::size_t);
  void (*give_back_)(const void*);
};

}  // namespace

void init_memory() {
  extend_break(kHeapStep);
  heap_base = heap_top = Block::at(region.start() + kAlignment - kHeaderSize);
  heap_grow(0);
}

void* heap_alloc(std::size_t size) {
  const std::size_t needed = aligned(kHeaderSize + size);
  Block* block = find_free(heap_rover, needed);
  if (block == nullptr && worth_searching()) {
    heap_rover = heap_base;  // the old one may be merged away
    block = find_free(heap_rover, needed);
  }
  if (block == nullptr) {
    heap_grow(needed);
    block = heap_rover;
  }

  heap_rover = Block::at(block->address() + needed);
  if (heap_rover != block->next()) heap_rover->link(block->next(), false);
  block->link(heap_rover, true);
  busy_bytes += needed;
  mark_in_use(block->data(), size);
  return block->data();
}

void heap_free(const void* pointer) {
  if (!below(heap_base, pointer) || !below(pointer, heap_top)) return;
  Block* const block = Block::of(pointer);
  block->link(block->next(), false);
  busy_bytes -= block->size();
  mark_unused(block, block->size());
}

char* heap_strdup(std::string_view text) {
  auto* const copy = static_cast<char*>(heap_alloc(text.size() + 1));
  copy[text.copy(copy, text.size())] = '\0';
  return copy;
}

void replace_string(const char*& slot, const char* text) {
  heap_free(std::exchange(slot, text != nullptr ? heap_strdup(text) : nullptr));
}

std::pmr::memory_resource* heap_memory() {
  static constinit Resource resource(heap_alloc, heap_free);
  return &resource;
}

void detail::grow_stack(std::size_t size) { extend_break(offset_of(word_stack.item_top) + size); }

std::span<char> stack_commit() {
  stack_push('\0');
  const std::span<char> text(word_stack.item_base, word_stack.item_top - 1);
  word_stack.item_base = word_stack.item_top = text.data() + aligned(text.size() + 1);
  return text;
}

void* stack_alloc(std::size_t size) {
  char* const item = detail::extend_item(size);
  word_stack.item_base = word_stack.item_top = item + aligned(size);
  return item;
}

char* stack_strdup(std::string_view text) {
  stack_append(text);
  return stack_commit().data();
}

std::pmr::memory_resource* stack_memory() {
  static constinit Resource resource(stack_alloc, [](const void*) {});
  return &resource;
}

void stack_release(char* mark) {
  while (below(mark, frozen_areas)) heap_free(std::exchange(frozen_areas, frozen_areas->older));
  char* const top = below(mark, word_stack.stack_base) ? word_stack.stack_base : mark;
  mark_unused(top, static_cast<std::size_t>(word_stack.item_top - top));
  word_stack.item_base = word_stack.item_top = top;
}

void stack_trim() {
  const std::size_t used = offset_of(word_stack.item_top);
  if (region.size() - used > 4 * kBreakStep) set_break(used + kBreakStep);
}

void ItemSetAside::resume() const {
  char* const mark = item_.data();
  stack_release(mark + aligned(item_.size() + 1));
  if (below(mark, word_stack.stack_base)) {
    stack_append(as_text(item_));  // it was frozen meanwhile
  } else {
    word_stack.item_base = mark;
    stack_truncate(item_.size());
  }
}

}  // namespace velmora::sh
