// What a command name means. Answers are remembered in the hash table.
#pragma once

#include <span>
#include <string_view>

#include "sh/search_path.h"

namespace velmora::sh {

struct Builtin;

struct Meaning {
  enum Kind { Unknown, IsBuiltin, IsFunction, IsProgram };

  Kind kind = Unknown;
  const Builtin* builtin = nullptr;
  int position = 0;                  // of a program's directory in PATH; 0 if it is not known
  Access reason = Access::NotFound;  // why the name is unknown
};

enum class CountHit : bool { No, Yes };

// If the assignment words in front of the command set PATH, a program is left to be sought later.
Meaning lookup_command(std::string_view name, CountHit count,
                       std::span<const std::string_view> assignments = {});

// Forgets where programs were found: all, or one.
void hash_clear_paths();
void hash_forget(std::string_view name);

// After a change of directory: what a relative directory gave, or might now hide, is checked again.
void hash_mark_relative();

void hash_set_function(std::string_view name);
void hash_drop_function(std::string_view name);

// The output of `hash`, and that of `type` for one name.
void hash_list();
void describe_command(std::string_view name);

}  // namespace velmora::sh
