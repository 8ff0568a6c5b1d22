#include "awk/data/pool.h"

#include "awk/fatal.h"

namespace velmora::awk {
namespace {

// A program that has used up the small blocks is filling a large array.
constexpr std::size_t kSmallBlocks = 125;
constexpr std::size_t kSmallBlockCells = 32;  // enough for the built-in variables
constexpr std::size_t kLargeBlockCells = kHugePage / sizeof(Value);

constexpr std::size_t kMaxKeptStorage = 4096;  // a free cell must not sit on a huge string

}  // namespace

void Pool::grow() {
  HugeVector<Value>& block =
      blocks_.emplace_back(blocks_.size() < kSmallBlocks ? kSmallBlockCells : kLargeBlockCells);
  for (std::size_t i = block.size(); i-- > 0;) {
    Value& cell = block[i];
    cell.temporary = true;
    cell.next = std::exchange(temp_free_list_, &cell);
  }
}

void Pool::grow_for_temporaries() {
  allocating([this] { grow(); }, ":58:No space for temporaries");
}

Value& Pool::new_entry() {
  if (temp_free_list_ == nullptr) grow();
  Value& cell = take();
  cell.temporary = false;
  return cell;
}

void Pool::free_entry(Value& cell) {
  cell.temporary = true;
  if (cell.holds == 0) give_back(cell);
}

void Pool::clean(Value& cell) {
  cell.str = {};
  cell.name.clear();
  cell.storage.clear();
  if (cell.storage.capacity() > kMaxKeptStorage) cell.storage.shrink_to_fit();
  if (const std::unique_ptr<HashTable> table = std::move(cell.table)) free_table(*table);
}

// An element becomes an array when a function uses it as one, so tables can nest to any depth.
// The slots of the inner ones join the outer one's, which takes no stack.
void Pool::free_table(HashTable& table) {
  HugeVector<HashTable::Slot>& slots = table.slots;
  while (!slots.empty()) {
    Value* const cell = slots.back().cell;
    slots.pop_back();
    if (cell == nullptr) continue;
    if (cell->table && cell->holds == 0) {
      slots.insert(slots.end(), cell->table->slots.begin(), cell->table->slots.end());
      cell->table.reset();
    }
    free_entry(*cell);
  }
  table.count = 0;
}

}  // namespace velmora::awk
