// $0 and the fields. A change to one side makes the other stale, and it is brought up to date only
// when it is used. At the start both are stale, and both empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "awk/data/value.h"
#include "awk/data/variables.h"
#include "awk/regex/dfa.h"

namespace velmora::awk {

constexpr std::size_t kMaxRecord = 3071;  // bytes, as read, rebuilt or substituted

class Record {
 public:
  Record(Variables& variables, DfaCache& patterns) : variables_(variables), patterns_(patterns) {}

  // $0 or a field; a number that is out of range is fatal.
  Value& fld_cell(std::int64_t number) {
    if (number < 0 || number > kMaxFields) [[unlikely]]
      no_such_field(number);
    if (!field_cells_) [[unlikely]]
      make_cells();
    return field_cells_[number];
  }

  // $1 and up, as they were last split or assigned.
  std::span<const Value> fields() { return {&fld_cell(1), static_cast<std::size_t>(last_field_)}; }

  // To be called before a cell that is part of the record is read.
  void refresh(const Value& cell) {
    if (!cell.has(T_RECORD)) {
      refresh_fields();
    } else if (!record_built_) {
      recbld();
    }
  }

  // To be called before NF is used.
  void refresh_fields() {
    if (!fields_split_) fld_split();
  }

  // To be called before a cell that is part of the record is assigned.
  void prepare_change(const Value& cell);

  // Makes a text that was read $0, as a string.
  void set(std::string_view text);

  // At the end of input: $0 becomes empty, unless the program has assigned to it.
  void drop_input();

  // Has the fields split anew at their next use, unless that would lose an assignment to one.
  void forget_fields() {
    if (record_built_) fields_split_ = false;
  }

 private:
  static constexpr int kMaxFields = 199;

  [[noreturn]] static void no_such_field(std::int64_t number);
  void make_cells();
  void record_is_newer();
  void use_current_record();
  void fld_split();
  void refldbld(std::string_view fs, auto add_field);
  void recbld();

  Variables& variables_;
  DfaCache& patterns_;
  bool fields_split_ = false;
  bool record_built_ = false;
  int last_field_ = 0;                    // the cells above it are empty
  std::string current_record_;            // $0 as read or rebuilt
  std::string field_text_;                // $0 as it was when split; the fields point into it
  std::unique_ptr<Value[]> field_cells_;  // made at their first use, which many a BEGIN never has
};

}  // namespace velmora::awk
