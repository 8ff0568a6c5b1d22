#include "sysinfo/su/parties.h"

#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

#include "platform/charset.h"
#include "platform/command.h"
#include "platform/terminal_name.h"
#include "platform/users.h"
#include "sysinfo/su/status.h"

namespace velmora::su {
namespace {

// The name goes into the logs, and the caller can choose it by mounting the terminal elsewhere.
std::string get_tty() { return printable_form(terminal_path().value_or("(unknown tty)")); }

std::string text_of(const char* field) { return field != nullptr ? field : ""; }

}  // namespace

Caller find_caller() {
  const std::optional<std::string_view> name = user_name(getuid());
  if (!name) {
    syslog(LOG_CRIT, "can't find uid %u in passwd", getuid());
    fail(kRefused, "qvtolk:19:Who are you?\n");
  }
  Caller caller{.entry_name = std::string(*name), .login_name = text_of(getlogin())};
  if (caller.login_name.empty()) caller.login_name = caller.entry_name;
  caller.owns_login_name = user_named(caller.login_name.c_str()) == getuid();
  caller.ttyn = get_tty();
  return caller;
}

Target find_target(const char* name) {
  const passwd* const entry = getpwnam(name);
  if (entry == nullptr) fail(kRefused, kUnknownUser, name);
  return {.name = entry->pw_name,
          .password = hash_of(entry->pw_passwd),
          .uid = entry->pw_uid,
          .gid = entry->pw_gid,
          .home = text_of(entry->pw_dir),
          .shell = text_of(entry->pw_shell)};
}

}  // namespace velmora::su
