#include "sh/lookup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "sh/builtins/builtins.h"
#include "sh/diagnostics.h"
#include "sh/memory.h"
#include "sh/output.h"
#include "sh/tree.h"
#include "sh/variables.h"

namespace velmora::sh {
namespace {

// Entries are never freed; one that means nothing any more is of unknown kind.
struct HashEntry {
  std::string_view name;
  Meaning meaning;
  bool relative = false;  // a program at or after the first relative directory of PATH
  bool stale = false;     // and the shell has changed its directory since
  bool listed = false;    // among the table's programs
  std::uint64_t hits = 0;
  std::uint64_t cost = 0;  // directories tried
};

struct HashTable {
  std::pmr::unordered_map<std::string_view, HashEntry> entries{heap_memory()};
  std::pmr::vector<HashEntry*> programs{heap_memory()};  // all that ever were one
};

HashTable& table() {
  static HashTable& table = make_permanent<HashTable>();
  return table;
}

HashEntry* hash_find(std::string_view name) {
  const auto found = table().entries.find(name);
  return found != table().entries.end() ? &found->second : nullptr;
}

HashEntry& hash_enter(std::string_view name) {
  if (HashEntry* const known = hash_find(name)) return *known;
  name = heap_strdup(name);
  return table().entries[name] = {.name = name};
}

// One of 64 groups, by which programs are listed.
std::uint32_t hash_key(const HashEntry* entry) {
  constexpr std::uint32_t kMultiplier = 0xefc5589b;
  constexpr int kDroppedBits = 26;
  auto key = static_cast<std::uint32_t>(entry->name.size());
  for (const char byte : entry->name) key += static_cast<unsigned char>(byte);
  return key * kMultiplier >> kDroppedBits;
}

void hash_scan(auto visit) {
  for (HashEntry* entry : table().programs) {
    if (entry->meaning.kind == Meaning::IsProgram) visit(*entry);
  }
}

void clear(HashEntry& entry) { entry = {.name = entry.name, .listed = entry.listed}; }

struct RelativeDirectories {
  int first = INT_MAX;
  bool second = false;
};

RelativeDirectories path_dot_index() {
  RelativeDirectories relative;
  ColonList directories(search_path_for({}));
  for (int position = 1; const auto directory = directories.next(); ++position) {
    if (directory->starts_with('/')) continue;
    relative.second = relative.first < position;
    relative.first = std::min(relative.first, position);
  }
  return relative;
}

struct Search {
  Meaning meaning;
  std::uint64_t cost = 0;
};

// Tries the directories from one position to another.
Search path_find(std::string_view name, int first = 1, int last = INT_MAX) {
  Search search;
  if (!is_one_of('/', name) && special_variable(Special::Path).is_empty()) return search;
  ColonList directories(search_path_for(name));
  for (int position = 1; const auto directory = directories.next(); ++position) {
    if (position < first || position > last) continue;
    ++search.cost;
    const Access access = can_execute(path_candidate(*directory, name).c_str());
    if (access == Access::Granted) {
      search.meaning = {.kind = Meaning::IsProgram, .position = position};
      break;
    }
    search.meaning.reason = std::max(search.meaning.reason, access);
  }
  return search;
}

// With only one relative directory, a program after it is still there unless that now hides it.
Search path_find_again(const HashEntry& entry) {
  const RelativeDirectories relative = path_dot_index();
  if (relative.second || entry.meaning.position <= relative.first) {
    return path_find(entry.name, relative.first);
  }
  Search search = path_find(entry.name, relative.first, relative.first);
  if (search.meaning.kind == Meaning::Unknown) search.meaning = entry.meaning;
  return search;
}

bool has_path_prefix(std::span<const std::string_view> assignments) {
  return std::ranges::any_of(assignments, [](auto word) { return word.starts_with("PATH="); });
}

Meaning lookup_program(std::string_view name, HashEntry* known, CountHit count) {
  const bool again = known != nullptr && known->stale;
  const Search search = again ? path_find_again(*known) : path_find(name);
  if (search.meaning.kind == Meaning::Unknown) {
    if (known != nullptr) clear(*known);
    return search.meaning;
  }
  HashEntry& entry = hash_enter(name);
  if (!std::exchange(entry.listed, true)) table().programs.push_back(&entry);
  entry.meaning = search.meaning;
  entry.relative = search.meaning.position >= path_dot_index().first;
  entry.stale = false;
  entry.hits = count == CountHit::Yes ? 1 : 0;
  entry.cost += search.cost;
  return entry.meaning;
}

void describe_program(std::string_view name, bool hashed) {
  const Meaning meaning = hashed ? lookup_command(name, CountHit::No) : path_find(name).meaning;
  if (meaning.kind == Meaning::Unknown) return out_string(Text{":483", " not found\n"}.get());
  out_string((hashed ? Text{":484", " is hashed ("} : Text{":485", " is "}).get());
  out_string(path_at(meaning.position, name));
  out_string(hashed ? ")\n" : "\n");
}

}  // namespace

Meaning lookup_command(std::string_view name, CountHit count,
                       std::span<const std::string_view> assignments) {
  constexpr Meaning kUnsought{.kind = Meaning::IsProgram};
  if (is_one_of('/', name)) return kUnsought;

  HashEntry* const entry = hash_find(name);
  const Meaning::Kind kind = entry != nullptr ? entry->meaning.kind : Meaning::Unknown;
  if (kind == Meaning::IsBuiltin || kind == Meaning::IsFunction) return entry->meaning;
  if (const Builtin* builtin = kind == Meaning::Unknown ? find_builtin(name) : nullptr) {
    return hash_enter(name).meaning = {.kind = Meaning::IsBuiltin, .builtin = builtin};
  }

  if (has_path_prefix(assignments)) return kUnsought;
  if (kind == Meaning::Unknown || entry->stale) return lookup_program(name, entry, count);
  if (count == CountHit::Yes) ++entry->hits;
  return entry->meaning;
}

void hash_clear_paths() { hash_scan(clear); }

void hash_forget(std::string_view name) {
  HashEntry* const entry = hash_find(name);
  if (entry != nullptr && entry->meaning.kind == Meaning::IsProgram) clear(*entry);
}

void hash_mark_relative() {
  hash_scan([](HashEntry& entry) { entry.stale = entry.relative; });
}

void hash_set_function(std::string_view name) {
  HashEntry& entry = hash_enter(name);
  clear(entry);
  entry.meaning.kind = Meaning::IsFunction;
}

void hash_drop_function(std::string_view name) { clear(hash_enter(name)); }

void hash_list() {
  out_string(Text{":480", "hits\tcost\tcommand\n"}.get());
  std::ranges::stable_sort(table().programs, {}, hash_key);
  hash_scan([](const HashEntry& entry) {
    out_string(formatted("%u%s\t%u\t%s\n", entry.hits, entry.relative ? "*" : "", entry.cost,
                         path_at(entry.meaning.position, entry.name)));
  });
}

void describe_command(std::string_view name) {
  const HashEntry* const entry = hash_find(name);
  const Meaning::Kind kind = entry != nullptr ? entry->meaning.kind : Meaning::Unknown;
  out_string(name);
  if (kind == Meaning::IsFunction) {
    out_string(Text{":482", " is a function\n"}.get());
    out_string(print_function(name, *var_lookup(name).function));
  } else if (find_builtin(name) != nullptr) {
    out_string(Text{":481", " is a shell builtin\n"}.get());
  } else {
    describe_program(name, kind == Meaning::IsProgram);
  }
}

}  // namespace velmora::sh
