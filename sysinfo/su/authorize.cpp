#include "sysinfo/su/authorize.h"

#include <crypt.h>
#include <grp.h>
#include <shadow.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/command.h"
#include "platform/password.h"
#include "platform/system_calls.h"
#include "sysinfo/su/status.h"
#include "sysinfo/su/su_people.h"

namespace velmora::su {
namespace {

// Whoever needs the super-user may need it because the machine is overloaded.
constexpr int kUrgentPriority = -2;

bool barred_from_super_group(std::string_view name) {
  errno = 0;
  const group* const entry = getgrgid(kSuperGroup);
  // Without such a group there is no rule; but a look-up that was made to fail must not lift it.
  if (entry == nullptr) return errno != 0 && errno != ENOENT;
  for (char* const* member = entry->gr_mem; *member != nullptr; ++member) {
    if (name == *member) return false;
  }
  return true;
}

std::string stored_password(const Target& target) {
  struct stat status {};
  if (stat("/etc/shadow", &status) != 0 && errno == ENOENT) return target.password;
  const char* const name = target.name.c_str();
  if (const spwd* const sp = getspnam(name)) return hash_of(sp->sp_pwdp);

  syslog(LOG_CRIT, "shadow password file out of sync, missing entry for %s", name);
  pfmt(Severity::Error, "qvtolk:21:The shadow password file does not contain %s\n", name);
  pfmt(Severity::Action, "qvtolk:22:Please contact the System Administrator.\n");
  throw Exit{kBadPassword};
}

// Takes the same time wherever the first difference lies.
bool same_hash(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  int difference = 0;
  for (std::size_t i = 0; i < left.size(); ++i) difference |= left[i] ^ right[i];
  return difference == 0;
}

// There is no hash for a stored text that is locked or malformed, so nothing matches it.
bool knows_password(const std::string& stored) {
  Password typed;
  if (!typed.getpass("Password:")) return false;
  crypt_data work{};
  const char* const hash = crypt_rn(typed.c_str(), stored.c_str(), &work, sizeof work);
  const bool known = hash != nullptr && same_hash(hash, stored);
  explicit_bzero(&work, sizeof work);
  return known;
}

}  // namespace

bool authorize(const Caller& caller, const Target& target) {
  const bool exempt = target.is_super_user() && ck_free_entry(caller);
  if (target.is_super_user() && !exempt && getegid() != kSuperGroup) {
    if (barred_from_super_group(caller.entry_name)) {
      fail(kRefused, "qvtolk:20:You do not have permission to su %s\n", target.name);
    }
    set_priority(kUrgentPriority);
  }
  const std::string stored = stored_password(target);
  return stored.empty() || getuid() == kSuperUser || exempt || knows_password(stored);
}

}  // namespace velmora::su
