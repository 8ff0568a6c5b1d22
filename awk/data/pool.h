// Where cells come from and go back to.
//
// Evaluating one operand can delete the element that an earlier operand gave. So whoever keeps a
// cell across an evaluation holds it, and a cell that leaves its table while held lives on as a
// temporary until its last holder lets go.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "awk/data/value.h"

namespace velmora::awk {

class Pool {
 public:
  // A temporary that is the number 0, with empty storage. The tag is for the traces.
  Value& gtemp(std::string_view tag) {
    if (temp_free_list_ == nullptr) [[unlikely]]
      grow_for_temporaries();
    Value& cell = take();
    cell.flags = T_NUM;
    cell.num = 0;
    if (debug_level >= kTraceLevel) [[unlikely]] {
      write_trace("## gtemp %.8s %06o\n", tag, identity(&cell));
    }
    return cell;
  }

  // Takes the cell back if it is a temporary that nobody holds.
  void release(Value& cell, std::string_view tag) {
    if (cell.temporary && cell.holds == 0) tfree(cell, tag);
  }

  // A cell for a table, with empty name and storage. Running out of memory is left to the caller.
  Value& new_entry();

  // Takes back a cell that has left its table, or has it wait for its last holder.
  void free_entry(Value& cell);

  // Takes the elements out of a table, and leaves it without slots.
  void free_table(HashTable& table);

 private:
  static constexpr int kTraceLevel = 2;

  Value& take() { return *std::exchange(temp_free_list_, temp_free_list_->next); }

  void tfree(Value& cell, std::string_view tag) {
    if (debug_level >= kTraceLevel) [[unlikely]] {
      write_trace("## tfree %.8s %06o %s\n", tag, identity(&cell), cell.str);
    }
    give_back(cell);
  }

  void give_back(Value& cell) {
    if (cell.flags != T_NUM || !cell.storage.empty() || !cell.name.empty()) clean(cell);
    cell.next = std::exchange(temp_free_list_, &cell);
  }

  void clean(Value& cell);
  void grow();
  void grow_for_temporaries();

  Value* temp_free_list_ = nullptr;
  std::vector<HugeVector<Value>> blocks_;
};

// Keeps a cell alive for a scope, and then releases it.
class Held {
 public:
  Held(Pool& pool, Value& cell) : pool_(pool), cell_(cell) { ++cell_.holds; }
  Held(const Held& other) : Held(other.pool_, other.cell_) {}
  Held& operator=(const Held&) = delete;
  ~Held() {
    --cell_.holds;
    pool_.release(cell_, "operand");
  }

  Value& operator*() const { return cell_; }
  Value* operator->() const { return &cell_; }

  // Whether the cell has a string of its own that nobody will miss.
  bool has_spare_string() const {
    return cell_.temporary && cell_.holds == 1 && (cell_.flags & (T_STR | T_KEEP)) == T_STR;
  }

 private:
  Pool& pool_;
  Value& cell_;
};

}  // namespace velmora::awk
