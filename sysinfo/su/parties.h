// Who asks to become whom.
#pragma once

#include <sys/types.h>

#include <string>

namespace velmora::su {

constexpr uid_t kSuperUser = 0;
constexpr gid_t kSuperGroup = 0;

struct Caller {
  std::string entry_name;  // in the password entry of the real user id
  // The name that the session was logged in under, which may be someone else's by now.
  std::string login_name;
  bool owns_login_name = false;  // its password entry has the real user id
  std::string ttyn;
};

// A copy of a password entry: the C library's lasts only until the next look-up.
struct Target {
  std::string name;
  std::string password;
  uid_t uid = 0;
  gid_t gid = 0;
  std::string home;
  std::string shell;

  bool is_super_user() const { return uid == kSuperUser; }
};

// The password field of an entry. One that lacks it is locked, not open to all.
inline std::string hash_of(const char* field) { return field != nullptr ? field : "*"; }

// Each ends the command if there is no such user.
Caller find_caller();
Target find_target(const char* name);

}  // namespace velmora::su
