/*
 * Stores an array's elements by name in an open-addressed slot table, yet lists them in the order
 * that a chained hash table would give. A lookup probes from the name's home slot to the first
 * empty one; the slots are a power of two in number and at most half full, so the search ends. The
 * chains exist only as numbers: table.size counts the buckets, and a cell's rank tells its place
 * in a chain. makesymtab must give a table its slots before it is searched or filled.
 */
#include "awk/data/table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "awk/data/numbers.h"
#include "awk/fatal.h"

namespace velmora::awk {
namespace {

using Slot = HashTable::Slot;

// These and the hash fix the order of `for (k in a)`.
constexpr std::size_t TABLE_INIT = 50;
constexpr std::size_t TABLE_LOAD = 2;
constexpr std::size_t TABLE_GROW = 4;

constexpr std::size_t kInitialSlots = 32;

// Unsigned bytes and wrapping at 32 bits keep the result the same on every platform. `ab` gives 98
// + 31 * 97 = 3105, which is bucket 5 of 50.
std::uint32_t str_hash(std::string_view name) {
  std::uint32_t hash = 0;
  for (const char c : name) hash = static_cast<unsigned char>(c) + 31 * hash;
  return hash;
}

// Similar names have neighbouring hashes, which the multiplication scatters.
std::size_t home_of(std::uint32_t hash, const HashTable& table) {
  constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;
  return (hash * kGoldenRatio >> 32) & (table.slots.size() - 1);
}

std::size_t after(std::size_t index, const HashTable& table) {
  return (index + 1) & (table.slots.size() - 1);
}

// Most names are short, and the library's comparison would read on into the next line of the cache.
inline bool same_name(std::string_view one, std::string_view other) {
  constexpr std::size_t kShort = 16;
  if (one.size() != other.size()) return false;
  if (one.size() >= kShort) return one == other;
  return std::ranges::mismatch(one, other).in1 == one.end();
}

// The slot of a name, or else the empty one at which the search for it ends.
inline std::size_t probe(std::string_view name, std::uint32_t hash, const HashTable& table) {
  for (std::size_t index = home_of(hash, table);; index = after(index, table)) {
    const Slot& slot = table.slots[index];
    if (slot.cell == nullptr || (slot.hash == hash && same_name(slot.cell->name, name)))
      return index;
  }
}

void place(Slot slot, HashTable& table) {
  std::size_t index = home_of(slot.hash, table);
  while (table.slots[index].cell != nullptr) index = after(index, table);
  table.slots[index] = slot;
}

// Closes the gap, which would end the search for the entries behind it.
void vacate(std::size_t gap, HashTable& table) {
  const std::size_t mask = table.slots.size() - 1;
  for (std::size_t i = after(gap, table); table.slots[i].cell != nullptr; i = after(i, table)) {
    // An entry may move into the gap only if that does not put it before its home. With homes 5, 5
    // and 7 in slots 5 to 7, removing slot 5 moves the second entry there, leaves the third and
    // clears slot 6.
    const std::size_t from_home = (i - home_of(table.slots[i].hash, table)) & mask;
    if (from_home >= ((i - gap) & mask)) table.slots[std::exchange(gap, i)] = table.slots[i];
  }
  table.slots[gap] = {};
}

struct ChainedEntry {
  std::size_t bucket;
  std::uint64_t rank;
  Value* cell;
};

// Buckets ascend, and within one the newest comes first, as if put at the head of a chain. With 50
// buckets `a`, `b` and `ab` fall into 47, 48 and 5, so `ab` is listed first.
std::vector<ChainedEntry> in_chain_order(const HashTable& table) {
  std::vector<ChainedEntry> order;
  order.reserve(table.count);
  for (const auto [hash, cell] : table.slots) {
    if (cell != nullptr) order.push_back({hash % table.size, cell->rank, cell});
  }
  std::ranges::sort(order, [](const ChainedEntry& a, const ChainedEntry& b) {
    return a.bucket != b.bucket ? a.bucket < b.bucket : a.rank > b.rank;
  });
  return order;
}

// Makes room for one more entry.
void rehash(HashTable& table) {
  // The 101st entry takes the 50 buckets to 200. The new ranks follow the old order, which
  // reverses entries that still share a bucket.
  if (table.count == TABLE_LOAD * table.size) {
    // Each entry in turn goes to the head of its new chain.
    for (const ChainedEntry& entry : in_chain_order(table)) entry.cell->rank = table.next_rank++;
    table.size *= TABLE_GROW;
  }
  // Tested before the entry is added: the 17th doubles 32 slots to 64.
  if (2 * table.count == table.slots.size()) {
    for (const Slot slot : std::exchange(table.slots, HugeVector<Slot>(2 * table.slots.size()))) {
      if (slot.cell != nullptr) place(slot, table);
    }
  }
}

[[gnu::noinline]] Value& add_entry(Pool& pool, std::string_view name, std::uint32_t hash,
                                   std::string_view str, HashTable& table) {
  const auto make_cell = [&]() -> Value& {
    Value& made = pool.new_entry();
    made.name = name;
    return made;
  };
  Value& cell =
      allocating(make_cell, ":84:Symbol table overflow at %s", name.substr(0, kLongestQuotation));
  tostring(cell, str);
  allocating([&] { rehash(table); }, kOutOfSpace, "rehash");
  // Taken after rehash, which may hand out ranks itself; the new entry needs the highest to head
  // its chain.
  cell.rank = table.next_rank++;
  place({hash, &cell}, table);
  ++table.count;
  return cell;
}

}  // namespace

void makesymtab(Pool& pool, Value& cell) {
  allocating(
      [&] {
        if (!cell.table) cell.table = std::make_unique<HashTable>();
        // Drops the old elements and their slots, so that the resize yields empty ones only.
        pool.free_table(*cell.table);
        cell.table->slots.resize(kInitialSlots);
      },
      kOutOfSpace, "makesymtab");
  cell.table->size = TABLE_INIT;
  cell.flags = T_ARRAY;
}

Value* find_sym(std::string_view name, const HashTable& table) {
  return table.slots[probe(name, str_hash(name), table)].cell;
}

Value& setsymtab(Pool& pool, std::string_view name, std::string_view str, double num, Flags flags,
                 HashTable& table) {
  const std::uint32_t hash = str_hash(name);
  Value* const found = table.slots[probe(name, hash, table)].cell;
  Value& cell = found != nullptr ? *found : add_entry(pool, name, hash, str, table);
  // An existing entry keeps its value; the arguments count only for a new one.
  if (found == nullptr) {
    cell.num = num;
    cell.flags = flags;
  }
  trace("setsymtab %s %o: n=%s s=\"%s\" f=%g t=%o\n", found != nullptr ? "found" : "set",
        identity(&cell), cell.name, cell.str, cell.num, cell.flags);
  return cell;
}

Value& enter_string(Pool& pool, std::string_view name, std::string_view str, HashTable& table) {
  if (!looks_numeric(str)) return setsymtab(pool, name, str, 0, T_STR, table);
  return setsymtab(pool, name, str, decimal_prefix(str), kScalar, table);
}

void prefetch(std::span<const Value> keys, const HashTable& table) {
  constexpr std::size_t kCachedEntries = 4096;  // a table of fewer stays in the cache anyway
  constexpr std::size_t kMostKeys = 32;
  if (table.count < kCachedEntries) return;
  std::array<const Slot*, kMostKeys> homes;
  const std::size_t count = std::min(keys.size(), kMostKeys);
  for (std::size_t i = 0; i < count; ++i) {
    homes[i] = &table.slots[home_of(str_hash(keys[i].has(T_STR) ? keys[i].str : ""), table)];
    __builtin_prefetch(homes[i]);
  }
  // A second pass, so that the slots have time to arrive before they are read.
  for (const Slot* slot : std::span(homes).first(count)) __builtin_prefetch(slot->cell);
}

void delete_elem(Pool& pool, std::string_view name, HashTable& table) {
  const std::size_t index = probe(name, str_hash(name), table);
  Value* const cell = table.slots[index].cell;
  if (cell == nullptr) return;
  // This can move another entry into the slot, which is why the cell was fetched beforehand.
  vacate(index, table);
  --table.count;
  pool.free_entry(*cell);
}

std::vector<Held> entries(Pool& pool, const HashTable& table) {
  std::vector<Held> cells;
  cells.reserve(table.count);
  // Being held, the cells outlive a deletion while the caller goes through the list.
  for (const ChainedEntry& entry : in_chain_order(table)) cells.emplace_back(pool, *entry.cell);
  return cells;
}

}  // namespace velmora::awk
