// The hash tables that hold the elements of arrays, and the variables.
//
// Programs can see the order of `for (k in a)`. It is that of a table of chained buckets, in which
// a new entry goes to the head of its chain. But to walk a chain is to miss the cache at every
// step, so the chains exist only as ranks, and entries are found by open addressing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "awk/data/pool.h"
#include "awk/data/value.h"

namespace velmora::awk {

// Makes the cell an array without elements, whatever it was.
void makesymtab(Pool& pool, Value& cell);

Value* find_sym(std::string_view name, const HashTable& table);

// The cell of that name; if there is none, a new one with this value.
Value& setsymtab(Pool& pool, std::string_view name, std::string_view str, double num, Flags flags,
                 HashTable& table);

// setsymtab for a string from outside the program, which is a number too if it looks like one.
Value& enter_string(Pool& pool, std::string_view name, std::string_view str, HashTable& table);

// Has the processor fetch what looking up the strings of these cells will need. In a large table a
// look-up mostly waits for memory, and waiting for several at once takes no longer than for one.
void prefetch(std::span<const Value> keys, const HashTable& table);

void delete_elem(Pool& pool, std::string_view name, HashTable& table);

// The present entries, in the order of `for (k in a)`. One that is deleted later is a temporary.
std::vector<Held> entries(Pool& pool, const HashTable& table);

}  // namespace velmora::awk
