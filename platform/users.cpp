#include "platform/users.h"

#include <grp.h>
#include <pwd.h>

#include <string>
#include <unordered_map>

namespace velmora {
namespace {

// One cache for each kind of entry.
template <typename Entry>
std::optional<std::string_view> name_of(id_t id, Entry* (*look_up)(id_t), char* Entry::*name) {
  static std::unordered_map<id_t, std::optional<std::string>> names;
  const auto [known, is_new] = names.try_emplace(id);
  if (const Entry* const entry = is_new ? look_up(id) : nullptr) known->second = entry->*name;
  return known->second;
}

}  // namespace

std::optional<std::string_view> user_name(uid_t user) {
  return name_of(user, getpwuid, &passwd::pw_name);
}

std::optional<std::string_view> group_name(gid_t group) {
  return name_of(group, getgrgid, &group::gr_name);
}

std::optional<uid_t> user_named(const char* name) {
  const passwd* const entry = getpwnam(name);
  return entry != nullptr ? std::optional(entry->pw_uid) : std::nullopt;
}

std::optional<gid_t> group_named(const char* name) {
  const group* const entry = getgrnam(name);
  return entry != nullptr ? std::optional(entry->gr_gid) : std::nullopt;
}

}  // namespace velmora
