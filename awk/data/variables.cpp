/*
 * Fills the one table that holds the global names. The built-in variables are entered by the
 * member initializers, before there is a SYMTAB, while `first_owner_` owns the table; the
 * constructor then hands it to SYMTAB's cell. The operands and the environment become arrays
 * later.
 */
#include "awk/data/variables.h"

#include <algorithm>
#include <string>

#include "awk/data/table.h"
#include "awk/text.h"

namespace velmora::awk {

// Only the owning pointer moves, not the table, so `global_table_` stays valid.
Variables::Variables() { enter("SYMTAB", "", T_ARRAY).table = std::move(first_owner_.table); }

HashTable& Variables::new_global_table() {
  makesymtab(pool, first_owner_);
  return *first_owner_.table;
}

Value& Variables::enter(std::string_view name, std::string_view str, Flags flags, double num) {
  Value& cell = setsymtab(pool, name, str, num, flags, global_table_);
  // This hold keeps a cell that was deleted from SYMTAB out of the pool, so that references such
  // as `nf` stay good.
  ++cell.holds;
  return cell;
}

void Variables::init_argv(std::string_view command_name, Arguments operands) {
  const auto first_file = std::ranges::find_if_not(operands, is_assignment_arg);
  if (first_file != operands.end()) setsval(filename, *first_file);

  // The command name counts too: two operands give ARGC 3 and the elements 0 to 2.
  argc = &enter("ARGC", "", T_NUM, static_cast<double>(operands.size() + 1));
  argv = &enter("ARGV", "", T_ARRAY);
  makesymtab(pool, *argv);
  enter_string(pool, "0", command_name, *argv->table);
  for (std::size_t i = 0; i < operands.size(); ++i) {
    enter_string(pool, std::to_string(i + 1), operands[i], *argv->table);
  }
}

void Variables::init_environ(const char* const* envp) {
  Value& array = enter("ENVIRON", "", T_ARRAY);
  makesymtab(pool, array);
  for (; *envp != nullptr; ++envp) {
    const std::string_view setting = *envp;
    const std::size_t equals = setting.find('=');
    // The split is at the first `=`, so `A=b=c` gives A the value `b=c`.
    if (equals == std::string_view::npos) continue;
    enter_string(pool, setting.substr(0, equals), setting.substr(equals + 1), *array.table);
  }
}

bool is_assignment_arg(std::string_view argument) {
  const std::string_view rest(std::ranges::find_if_not(argument, is_name_part), argument.end());
  return rest.size() < argument.size() && rest.starts_with('=') && !rest.starts_with("==");
}

}  // namespace velmora::awk
