#include "awk/data/pool.h"

#include "awk/fatal.h"

namespace velmora::awk {
namespace {

constexpr std::size_t kBlockCells = 100;
constexpr std::size_t kMaxKeptStorage = 4096;  // a free cell must not sit on a huge string

}  // namespace

void Pool::grow() {
  allocating([this] { blocks_.push_back(std::make_unique<Value[]>(kBlockCells)); },
             ":58:No space for temporaries");
  for (std::size_t i = kBlockCells; i-- > 0;) {
    Value& cell = blocks_.back()[i];
    cell.temporary = true;
    cell.next = std::exchange(temp_free_list_, &cell);
  }
}

void Pool::clean(Value& cell, std::string_view tag) {
  if (debug_level >= kTraceLevel)
    write_trace("## tfree %.8s %06o %s\n", tag, identity(&cell), cell.str);
  cell.str = {};
  cell.name.clear();
  cell.storage.clear();
  if (cell.storage.capacity() > kMaxKeptStorage) cell.storage.shrink_to_fit();
  if (const std::unique_ptr<HashTable> table = std::move(cell.table)) free_table(*table);
}

// An element becomes an array when a function uses it as one, so tables can nest to any depth.
// The slots of the inner ones join the outer one's, which takes no stack.
void Pool::free_table(HashTable& table) {
  std::vector<HashTable::Slot>& slots = table.slots;
  while (!slots.empty()) {
    Value* const cell = slots.back().cell;
    slots.pop_back();
    if (cell == nullptr) continue;
    if (cell->table && cell->holds == 0) {
      slots.insert(slots.end(), cell->table->slots.begin(), cell->table->slots.end());
      cell->table.reset();
    }
    cell->temporary = true;
    release(*cell, "element");
  }
  table.count = 0;
}

}  // namespace velmora::awk
