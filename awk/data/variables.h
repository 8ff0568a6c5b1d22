// The table of all global names and constants, and the built-in variables in it.
#pragma once

#include <string_view>

#include "awk/data/format.h"
#include "awk/data/pool.h"
#include "awk/data/value.h"
#include "platform/command.h"

namespace velmora::awk {

class Variables {
 public:
  Variables();

  // The global of that name; if there is none, a new one with this value. It is never freed, even
  // if the program deletes it from SYMTAB.
  Value& enter(std::string_view name, std::string_view str = "", Flags flags = kScalar,
               double num = 0);

  void init_argv(std::string_view command_name, Arguments operands);
  void init_environ(const char* const* envp);

  // The string of a cell that is no part of the record, or is up to date.
  std::string_view text(Value& cell) const {
    if ((cell.flags & (T_STR | kPartOfRecord)) == T_STR) return cell.str;
    return getsval(cell, ofmt.str);
  }

  // Likewise its number.
  static double number(Value& cell) {
    return (cell.flags & (T_NUM | kPartOfRecord)) == T_NUM ? cell.num : getfval(cell);
  }

  Pool pool;

 private:
  static constexpr Flags kPreset = T_STR | T_KEEP;
  static constexpr Flags kPresetConstant = kPreset | T_NUM | T_CONST;

  HashTable& new_global_table();

  Value first_owner_;  // of the table, until there is a SYMTAB in it to take it over
  HashTable& global_table_ = new_global_table();

 public:
  // The order in which they are entered shows in `for (k in SYMTAB)`.
  Value& zero = enter("0", "0", kPresetConstant);
  Value& null_cell = enter("$zero&null", "", kPresetConstant);
  Value& fs = enter("FS", " ", kPreset);
  Value& rs = enter("RS", "\n", kPreset);
  Value& ofs = enter("OFS", " ", kPreset);
  Value& ors = enter("ORS", "\n", kPreset);
  Value& ofmt = enter("OFMT", kDefaultNumberFormat, kPreset);
  Value& filename = enter("FILENAME", "-", kPreset);
  Value& nf = enter("NF", "", T_NUM);
  Value& nr = enter("NR", "", T_NUM);
  Value& fnr = enter("FNR", "", T_NUM);
  Value& subsep = enter("SUBSEP", "\034", kPreset);
  Value& rstart = enter("RSTART", "", T_NUM);
  Value& rlength = enter("RLENGTH", "", T_NUM);
  Value* argc = nullptr;  // from init_argv on
  Value* argv = nullptr;
};

// Whether an argument has the form `name=value`.
bool is_assignment_arg(std::string_view argument);

}  // namespace velmora::awk
