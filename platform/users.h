// The names of users and groups, from the host's data bases.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace velmora {

// Each id is looked up once, with or without success; the view lasts as long as the process.
std::optional<std::string_view> user_name(uid_t user);
std::optional<std::string_view> group_name(gid_t group);

std::optional<uid_t> user_named(const char* name);
std::optional<gid_t> group_named(const char* name);

}  // namespace velmora
