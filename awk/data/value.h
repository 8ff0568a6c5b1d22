// The cell, which is what every variable, element, field, constant and intermediate result is.
//
// The routines here know nothing of how $0 and the fields depend on each other: see record.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "awk/trace.h"
#include "platform/huge_pages.h"

namespace velmora::awk {

struct Node;
struct Value;

using Flags = std::uint16_t;

constexpr Flags T_NUM = 1;       // `num` is valid
constexpr Flags T_STR = 2;       // `str` is valid
constexpr Flags T_KEEP = 4;      // `str` lies outside the cell
constexpr Flags T_CONST = 8;     // a constant of the program
constexpr Flags T_ARRAY = 16;    // `table` is valid
constexpr Flags T_FUNC = 32;     // `body` is valid, and `num` counts the parameters
constexpr Flags T_FIELD = 64;    // $1 and up
constexpr Flags T_RECORD = 128;  // $0

constexpr Flags kScalar = T_NUM | T_STR;  // both are set in a variable that was never assigned
constexpr Flags kPartOfRecord = T_FIELD | T_RECORD;

// See table.h.
struct HashTable {
  struct Slot {
    std::uint32_t hash = 0;
    Value* cell = nullptr;
  };

  HugeVector<Slot> slots;  // a power of two of them, at most half in use
  std::size_t count = 0;
  std::size_t size = 0;  // in buckets
  std::uint64_t next_rank = 0;
};

// A cell may point into itself, so it never moves. What finding and reading an element needs comes
// first, in one line of the cache.
struct alignas(64) Value {
  Value() = default;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  bool has(Flags any) const { return (flags & any) != 0; }

  Flags flags = T_NUM;
  bool temporary = false;   // in no table: it goes back to the pool once nobody holds it
  std::uint32_t holds = 0;  // see Held
  double num = 0;
  std::string_view str;  // never holds a NUL
  std::string name;

  std::string storage;     // of `str`; outlives it, so that a new string seldom needs new memory
  Value* next = nullptr;   // among the free cells
  std::uint64_t rank = 0;  // in its bucket, where the highest comes first
  std::unique_ptr<HashTable> table;
  const Node* body = nullptr;
};

// The next five are fatal for an array or a function.

void require_assignable(const Value& cell);

// A string that looks numeric counts as a number from then on, unless it is a constant.
double getfval(Value& cell);

// A number is converted by `ofmt`, once. The view lasts until the cell changes.
std::string_view getsval(Value& cell, std::string_view ofmt);

void setfval(Value& cell, double number);
void setsval(Value& cell, std::string_view text);

// Gives a scalar a copy of the text, for the interpreter's own purposes: no trace shows it.
void tostring(Value& cell, std::string_view text);

// Likewise for a text that the caller has put in the cell's `storage`.
inline void set_stored_string(Value& cell) {
  cell.str = cell.storage;
  cell.flags = (cell.flags & ~(T_KEEP | T_NUM)) | T_STR;
}

// Gives a string its number as well if it looks like one, as befits what comes from outside.
void note_if_numeric(Value& cell);

// setfval, inline for a cell that is known to be a scalar.
inline void store_number(Value& cell, double number) {
  cell.flags = (cell.flags & ~T_STR) | T_NUM;
  cell.num = number;
  if (debug_level != 0) [[unlikely]] {
    write_trace("setfval %o: %s = %g, t=%o\n", identity(&cell), std::string_view(cell.name), number,
                cell.flags);
  }
}

}  // namespace velmora::awk
