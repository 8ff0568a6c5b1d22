// Variables and functions, which share one name space, and the environment. Refusals are fatal.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string_view>

namespace velmora::sh {

class ParseTree;

// The variables that mean something to the shell.
enum class Special {
  None,
  Cdpath,
  Home,
  Ifs,
  Lang,
  LcCtype,
  LcMessages,
  Mail,
  Mailcheck,
  Mailpath,
  Path,
  Ps1,
  Ps2,
  Shacct,
  Shell,
  Timeout,
};

struct VarFlags {
  bool imported = false;
  bool exported = false;
  bool readonly = false;
  bool changed = false;  // assigned since it was imported

  bool operator==(const VarFlags&) const = default;
};

// Made by the first look-up of its name, and never freed. The texts lie on the heap or in the
// environment that the shell was given.
struct VarNode {
  std::string_view name;
  const char* value = nullptr;      // null when unset
  const char* env_value = nullptr;  // what programs get unless a new value is exported
  std::shared_ptr<const ParseTree> function;
  VarFlags var_flags;
  Special special = Special::None;

  bool is_empty() const { return value != nullptr && *value == '\0'; }
};

// Byte order. Names are never empty, and their first bytes mostly decide it.
struct NameOrder {
  bool operator()(std::string_view a, std::string_view b) const {
    return a.front() != b.front() ? a.front() < b.front() : a < b;
  }
};

using Variables = std::pmr::map<std::string_view, VarNode, NameOrder>;
const Variables& all_variables();

// Before anything else here is used. Entries without a proper name are left out.
void import_environment(char* const* environment);

// Null for a name without a node.
VarNode* var_find(std::string_view name);

// Makes the node if need be; the name must be an identifier.
VarNode& var_lookup(std::string_view name);

VarNode& special_variable(Special special);

// Empty when unset.
std::string_view special_text(Special special);

// Stores a copy; null makes the variable unset.
void set_var_value(VarNode& node, const char* value);
void set_var_default(Special special, const char* value);

enum class Export : bool { No, Yes };

// Expands and performs the assignment words of a command, in the order given.
void assign_list(std::span<const std::string_view> words, Export mode);

void define_function(std::string_view name, const ParseTree& body);

// Passes over a name that is unknown or no identifier.
void unset_name(std::string_view name);

// TIMEOUT is a number of minutes. Gives the text if it is valid; else complains, and gives the
// default.
const char* checked_timeout(const char* text);
const char* default_timeout();

// Takes the character classes from LC_CTYPE or LANG, if either has changed.
void set_ctype_locale();

// The environment for a program, on the word stack.
char* const* build_environment();

// Makes the variables what a program would be given, for a script that runs in this process.
void keep_only_environment();

}  // namespace velmora::sh
